/*
 * Turns the text of a settings file into optional switches and back, and chooses the values a run
 * starts with. SettingsText keeps the lines as they were read, so a change rewrites only the lines
 * of its own key and leaves comments and foreign keys alone. SettingsFile reads the file once when
 * it is made; each save then reads it again under a lock, lays the changes not yet written over it
 * and replaces it.
 */
#include "settings.h"

#include "platform/settings_file.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace brimvale {

namespace {

struct Key {
    Setting setting;
    std::string_view name;
};
// Names must be in lower case here, because our_key() compares them with a key that entry_of() has
// already lowered.
constexpr std::array<Key, 2> keys{{{Setting::full_screen, "fullscreen"}, {Setting::subtitles, "subtitles"}}};

// The search result is used without a check for the end, so every Setting needs its row in `keys`.
std::string_view name_of(Setting setting) {
    return std::find_if(keys.begin(), keys.end(), [&](const Key& key) { return key.setting == setting; })->name;
}

// Anything but full_screen lands on subtitles: a further Setting needs a branch here as well as a
// row in `keys`.
std::optional<bool>& field(Settings& settings, Setting setting) {
    return setting == Setting::full_screen ? settings.full_screen : settings.subtitles;
}

std::string_view trimmed(std::string_view text) {
    // The cast matters: std::isspace() is undefined for a negative char, which a byte of UTF-8
    // text can be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The player may write a switch as true/false, yes/no, on/off or 1/0.
std::optional<bool> switch_value(std::string_view text) {
    const std::string value = lower(text);
    if (value == "true" || value == "yes" || value == "on" || value == "1") return true;
    if (value == "false" || value == "no" || value == "off" || value == "0") return false;
    return std::nullopt;
}

bool is_key_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// The line as the player wrote it, or nothing for a line that is not key=value.
struct Entry {
    std::string key;  // lower case
    // A view into the line given to entry_of(), so that line must outlive the entry.
    std::string_view value;
};
// Only the first '=' splits: "Subtitles = a=b" gives the key "subtitles" and the value "a=b".
std::optional<Entry> entry_of(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, equals));
    if (!is_key_name(key)) return std::nullopt;
    return Entry{lower(key), trimmed(line.substr(equals + 1))};
}

// The result points into `keys`, not into the entry, so it stays valid after a temporary entry is
// gone.
const Key* our_key(const std::optional<Entry>& entry) {
    if (!entry) return nullptr;
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const Key& key) { return key.name == entry->key; });
    return found == keys.end() ? nullptr : &*found;
}

// Some editors start a UTF-8 file with it; it is no part of the first line.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string line_of(Setting setting, bool value) {
    return std::string(name_of(setting)) + "=" + (value ? "true" : "false");
}

}  // namespace

SettingsText::SettingsText(std::string_view text) {
    if (text.starts_with(byte_order_mark)) {
        byte_order_mark_ = true;
        text.remove_prefix(byte_order_mark.size());
    }
    // A newline ends a line rather than starting another: "a\nb\n" and "a\nb" both give two lines.
    // A carriage return stays in the stored line and is trimmed only for parsing.
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines_.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = trimmed(lines_[i]);
        // Keeps the first damage alone, with its line counted from 1; 0 therefore means that no
        // line is damaged.
        const auto damaged = [&](std::string why) {
            if (first_damaged_line_ != 0) return;
            first_damaged_line_ = i + 1;
            damage_ = std::move(why);
        };
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') continue;
        const auto entry = entry_of(line);
        if (!entry) {
            damaged("not a setting");
            continue;
        }
        const Key* key = our_key(entry);
        if (!key) continue;  // another program's key, or one of a later version
        const auto value = switch_value(entry->value);
        if (!value) {
            damaged(std::string(key->name) + " is neither true nor false");
            continue;
        }
        // When a key comes twice, the later valid line wins; a damaged one leaves the earlier
        // value standing.
        field(settings_, key->setting) = value;
    }
}

// Writes the setting at its first line and drops its later ones, since a leftover duplicate would
// win at the next reading. Lines with the right key but an unreadable value count as the setting's
// own and are replaced too.
void SettingsText::set(Setting setting, bool value) {
    const auto is_ours = [&](const std::string& line) {
        const Key* key = our_key(entry_of(trimmed(line)));
        return key != nullptr && key->setting == setting;
    };
    const auto first = std::find_if(lines_.begin(), lines_.end(), is_ours);
    if (first == lines_.end()) {
        if (lines_.empty())
            lines_.emplace_back("# Brimvale's settings: true or false. Options on the command line win.");
        lines_.push_back(line_of(setting, value));
    } else {
        *first = line_of(setting, value);
        lines_.erase(std::remove_if(std::next(first), lines_.end(), is_ours), lines_.end());
    }
    field(settings_, setting) = value;
}

// Puts the byte order mark back if there was one, and ends every line with a newline, also a last
// line that came without.
std::string SettingsText::text() const {
    std::string out(byte_order_mark_ ? byte_order_mark : "");
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

// The command line beats the saved value, which beats the default of off. For subtitles, missing
// sound comes between the two: saved "false" without sound still gives true, and only the command
// line can turn them off.
RunSettings settings_for_run(const Settings& saved, const Settings& command_line, bool sound_available) {
    RunSettings run;
    run.full_screen = command_line.full_screen.value_or(saved.full_screen.value_or(false));
    // Without sound the subtitles are the only way to follow the voice lines.
    run.subtitles = command_line.subtitles.value_or(!sound_available || saved.subtitles.value_or(false));
    return run;
}

SettingsFile::SettingsFile(Report report, std::chrono::milliseconds lock_patience)
    : report_(std::move(report)), lock_patience_(lock_patience) {
    const auto path = platform::settings_path();
    if (!path) {
        report_("Settings are not kept: " + platform::no_settings_path_reason());
        return;
    }
    path_ = *path;
    const platform::SettingsRead read = platform::read_settings_file(*path);
    if (read.outcome == platform::SettingsRead::Outcome::failed) {
        // A file that could not be read may still hold the player's lines, so save() must not
        // overwrite it with the little known here.
        may_replace_ = false;
        report_("Cannot read settings file " + platform::utf8_of(path_) + ": " + read.problem +
                "; the defaults hold and changes are not kept");
        return;
    }
    text_ = SettingsText(read.text);
    if (text_.first_damaged_line() != 0)
        report_("Settings file " + platform::utf8_of(path_) + ", line " + std::to_string(text_.first_damaged_line()) +
                ": " + text_.damage() + "; the game goes on without that line");
}

void SettingsFile::save(Setting setting, bool value) {
    text_.set(setting, value);
    // Remembered apart from text_, which a save may replace with the file's present content.
    field(unsaved_, setting) = value;
    if (path_.empty() || !may_replace_) return;
    // The file as it is now: the player may have edited it while playing, or
    // another running game may have switched its own setting since.
    const platform::SettingsFileLock lock(path_, lock_patience_);
    std::optional<std::string> problem;
    if (lock.busy()) {
        // The switch itself is done: the game never waits on another program.
        problem = "another program holds the settings file's lock";
    } else {
        const platform::SettingsRead now = platform::read_settings_file(path_);
        if (now.outcome == platform::SettingsRead::Outcome::failed) {
            problem = now.problem + "; it stays as it is";
        } else {
            // A file gone since keeps what this run knew.
            if (now.outcome == platform::SettingsRead::Outcome::read) {
                // Only this run's own changes go over the fresh text. If this run switched
                // fullscreen while the file gained subtitles=true, both survive.
                text_ = SettingsText(now.text);
                for (const Key& key : keys)
                    if (const auto unsaved = field(unsaved_, key.setting)) text_.set(key.setting, *unsaved);
            }
            problem = platform::replace_settings_file(path_, text_.text());
        }
    }
    // The pending changes are forgotten only once written; after a failure they stay and go out
    // with the next save that succeeds.
    if (!problem) {
        unsaved_ = {};
        return;
    }
    // One report a run is enough: later failures stay silent, though each save still tries.
    if (reported_failure_) return;
    reported_failure_ = true;
    report_("Cannot save settings file " + platform::utf8_of(path_) + ": " + *problem);
}

}  // namespace brimvale
