// The player's lasting choices: full screen and subtitles. They live in a small
// key=value text file that the player may also edit by hand, so the file is
// kept line by line as it was found and only the line of a changed setting is
// rewritten. Nothing else is stored. A file that cannot be read, or a line
// that makes no sense, never stops the game: the defaults hold.
#pragma once

#include "platform/settings_file.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

enum class Setting { full_screen, subtitles };

// Each setting, when something chose it.
struct Settings {
    std::optional<bool> full_screen;
    std::optional<bool> subtitles;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings file's text: "fullscreen=true", "subtitles=false", one a line.
// Blank lines, comments (# or ;), [sections] and keys of other programs are
// the player's own and stay as they are, and so does a UTF-8 byte-order mark
// that an editor put at its start.
class SettingsText {
public:
    explicit SettingsText(std::string_view text = {});

    // What the text sets; for a key given twice, the last line counts.
    const Settings& settings() const { return settings_; }

    // The first line (counting from 1) that the game cannot make sense of, and
    // why; 0 when every line is fine. Such a line is kept as it is, unless it
    // is a setting of ours, which the next change replaces.
    std::size_t first_damaged_line() const { return first_damaged_line_; }
    const std::string& damage() const { return damage_; }

    // Sets `setting` to `value` in place of its old line (the first, when it
    // was given more than once), or at the end when it had none.
    void set(Setting setting, bool value);

    // The whole text, each line ended by a newline.
    std::string text() const;

private:
    bool byte_order_mark_ = false;
    std::vector<std::string> lines_;
    Settings settings_;
    std::size_t first_damaged_line_ = 0;
    std::string damage_;
};

// What this run starts with: an option on the command line over the saved
// setting, and the saved setting over the default (a window; subtitles off).
// Without sound the subtitles are on whatever was saved, unless the command
// line says otherwise.
struct RunSettings {
    bool full_screen = false;
    bool subtitles = false;
};
RunSettings settings_for_run(const Settings& saved, const Settings& command_line, bool sound_available);

// The player's settings file: read at start-up, and read again whenever the
// player changes a setting, just before that one line is rewritten, so that
// what an editor or a second running game put there since is kept. Every
// problem is one line handed to `report` (without its line end), and the
// game goes on with the defaults.
class SettingsFile {
public:
    using Report = std::function<void(const std::string& line)>;

    // Reads the file where the platform keeps it. A save waits at most
    // `lock_patience` for another program's turn at the file.
    explicit SettingsFile(Report report,
                          std::chrono::milliseconds lock_patience = platform::settings_lock_patience);

    const Settings& saved() const { return text_.settings(); }

    // Writes the change at once into the file as it is now. A file that could
    // not be read, at start or now, is never replaced (that would lose whatever
    // else it held); a failed write is reported once a run. A save that
    // another program's lock kept out is skipped: its switch goes into the
    // next save that gets in.
    void save(Setting setting, bool value);

private:
    Report report_;
    std::filesystem::path path_;  // empty: nowhere to keep settings
    SettingsText text_;  // as last read, with this run's changes
    std::chrono::milliseconds lock_patience_;
    Settings unsaved_;  // this run's switches that no save has written yet
    bool may_replace_ = true;
    bool reported_failure_ = false;
};

}  // namespace brimvale
