#include "program.h"

#include "command_line.h"
#include "main-window.h"
#include "platform.h"
#include "settings.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace brimvale {

namespace {

// A message on standard output or standard error, out at once: the game's
// messages go by stdio rather than iostreams, whose locale machinery would
// be a good part of the page's program for a handful of lines.
void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

void print_line(std::FILE* stream, std::string_view text) {
    print(stream, std::string(text) + "\n");
}

// The messages of an error that ends the program, and its exit status.
int report(const FatalError& error) {
    if (!error.stdout_line.empty()) print_line(stdout, error.stdout_line);
    if (*error.what() != '\0') print_line(stderr, error.what());
    const std::string shown = *error.what() != '\0' ? error.what() : error.stdout_line;
    if (!shown.empty()) platform::show_fatal_error(shown);
    return error.status;
}

int report(const std::exception& error) {
    print_line(stderr, std::string("brimvale: ") + error.what());
    platform::show_fatal_error(std::string("brimvale: ") + error.what());
    return 1;
}

// The run from the start-up warnings on: the libraries, the player's settings
// and the game, which the platform's frame loop then drives a frame at a time.
class GameRun final : public platform::FrameLoopBody {
public:
    explicit GameRun(const CommandLine& command) {
        if (!libraries_.fonts_available()) print_line(stdout, "Warning, fonts disabled");
        if (!libraries_.sound_available()) print_line(stdout, "Warning, sound disabled");
        settings_ = std::make_unique<SettingsFile>([](const std::string& line) { print_line(stderr, line); });
        const RunSettings chosen = settings_for_run(settings_->saved(), command.settings, libraries_.sound_available());
        game_ = std::make_unique<Game>(libraries_.fonts_available(), Game::PresentHook{}, libraries_.sound_available(),
                                       StartChoices{chosen.full_screen, chosen.subtitles});
        // What the player switches while playing is kept for the next runs,
        // also in a run that an option started otherwise.
        game_->on_choice([this](Setting setting, bool value) { settings_->save(setting, value); });
    }

    bool frame() override {
        try {
            game_->frame(platform::take_events());
            return game_->going();
        } catch (const FatalError& error) {
            end_game();
            status_ = report(error);
        } catch (const std::exception& error) {
            end_game();
            status_ = report(error);
        }
        return false;
    }

    int exit_status() const override { return status_; }

private:
    // An error during play ends the game: its window closes before the
    // message shows, so that a message box stands alone (wine leaves one
    // blank over the game's window until that is minimised), and the
    // sound stops with it.
    void end_game() { game_.reset(); }

    platform::Libraries libraries_;
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<Game> game_;
    int status_ = 0;
};

}  // namespace

int run(std::span<const char* const> arguments) {
    platform::attach_to_console();
    platform::open_missing_standard_streams();
    // From the very start, so that a request to end the game that comes early
    // is answered like any other, and before SDL starts its threads.
    const platform::ProcessSignals signals;
    platform::enter_data_folder();
    // A player who pipes the game's output into a program that ends first loses the output, not the game.
    platform::ignore_broken_pipes();
    const CommandLine command = parse_command_line(arguments);
    switch (command.action) {
    case CommandLine::Action::help: print(stdout, usage()); return 0;
    case CommandLine::Action::version: print_line(stdout, version_line()); return 0;
    case CommandLine::Action::wrong: {
        const std::string message = "brimvale: " + command.problem + "\n" + usage();
        print(stderr, message);
        platform::show_usage_error(message);
        return 2;
    }
    case CommandLine::Action::play: break;
    }
    std::unique_ptr<GameRun> game_run;
    try {
        game_run = std::make_unique<GameRun>(command);
    } catch (const FatalError& error) {
        return report(error);
    } catch (const std::exception& error) {
        return report(error);
    }
    return platform::run_frame_loop(std::move(game_run), Game::fps);
}

}  // namespace brimvale
