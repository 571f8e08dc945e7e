// Reactions: the game's answer to how a turn went. Each plays one mocking voice
// line; some also add a goat to the herd or raise one of the three flags that
// steer the game shell. Their decisions need no SDL: a voice line is our own
// Sound handle, the herd is only named here.
#pragma once

#include "platform/audio.h"

#include <string>

namespace brimvale {

class SpriteGroup;  // the herd in the pen (counting_objects.h)

// The flags shared with the game shell, kept for the whole process (HACKING,
// Process-wide state lists every such piece).
// Reactions only ever raise them; the shell clears the first two.
extern bool ask_picture_question;  // the picture question waits for y or n
extern bool deadSheep;             // the dying goat lies dead while the turn is stopped
extern bool win;                   // the game is won, for good

class ReactionInterface {
public:
    virtual ~ReactionInterface() = default;
    // Plays the voice line and does the reaction's deed. The three reactions to
    // a correct answer give back their herd group; the others give nullptr.
    virtual SpriteGroup* execute() { return nullptr; }
};

class WrongNumber final : public ReactionInterface {
public:
    SpriteGroup* execute() override;
};

class NoNumber final : public ReactionInterface {
public:
    SpriteGroup* execute() override;
};

class Timeout final : public ReactionInterface {
public:
    SpriteGroup* execute() override;
};

// A correct answer rewarded with one more goat in the pen.
class Correct final : public ReactionInterface {
public:
    explicit Correct(SpriteGroup& all_objects) : _allObjects(all_objects) {}
    SpriteGroup* execute() override;

private:
    SpriteGroup& _allObjects;
};

// A correct answer answered with the picture question. Loads its line at once.
class CorrectPicture final : public ReactionInterface {
public:
    explicit CorrectPicture(SpriteGroup& all_objects);
    SpriteGroup* execute() override;

private:
    std::string _soundFile;
    platform::Sound _failureSound;
    SpriteGroup& _allObjects;
};

// A correct answer answered with a dead goat. Loads its line at once.
class DeadSheep final : public ReactionInterface {
public:
    explicit DeadSheep(SpriteGroup& all_objects);
    SpriteGroup* execute() override;

private:
    std::string _soundFile;
    platform::Sound _failureSound;
    SpriteGroup& _allObjects;
};

class Winning final : public ReactionInterface {
public:
    SpriteGroup* execute() override;
};

// Announces a change of difficulty: 0 back to normal, 1 easier, 2 much harder.
class LevelProgression final : public ReactionInterface {
public:
    explicit LevelProgression(int version);
    SpriteGroup* execute() override;

private:
    platform::Sound _failureSound;
};

}  // namespace brimvale
