#include "sim/Challenge.h"

#include "files/Files.h"
#include "files/Message.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <optional>

namespace sim {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kExcerptBytes = 24;

template <class... Values> files::TMessage say(const char* wording, Values&&... values) {
    return files::Say("sim", wording, std::forward<Values>(values)...);
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > start)
            result.push_back(line.substr(start, i - start));
    }
    return result;
}

// The line after its first word, without the blanks around it.
std::string_view restAfterFirstWord(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    while (i < line.size() && !blank(line[i]))
        ++i;
    std::string_view rest = line.substr(i);
    while (!rest.empty() && blank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && blank(rest.back()))
        rest.remove_suffix(1);
    return rest;
}

bool readInt(std::string_view text, std::int64_t least, std::int64_t most, std::int64_t& value) {
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

// The floor items a challenge may hold, read by the floor reader.
bool isFloorItem(std::string_view word) {
    return word == "area" || word == "start" || word == "line" || word == "wall" || word == "box";
}

struct TKeyword {
    std::string_view word;
    TRuleKind kind;
};
constexpr std::array<TKeyword, 4> kAreaRules{{{"goal", TRuleKind::Goal},
                                              {"reach", TRuleKind::Reach},
                                              {"visit", TRuleKind::Visit},
                                              {"avoid", TRuleKind::Avoid}}};

// The reader of one challenge text. Its own statements are read line by line; the floor items
// are gathered at their line numbers into a floor text of the same length, so that the floor
// reader's messages name the challenge's lines.
class TChallengeReader {
public:
    explicit TChallengeReader(const TFloorFiles& floorFiles) : m_floorFiles(floorFiles) {}

    files::TResult<TChallenge> read(std::string_view text) {
        const std::vector<std::string> lines = files::SplitLines(text);
        std::vector<bool> floorItems(lines.size(), false);
        std::size_t headerLine = 0; // from 1; 0 until it is met
        bool named = false;
        bool timed = false;
        bool floorGiven = false;
        bool areaGiven = false;
        bool startGiven = false;
        bool newParagraph = false;
        std::optional<TFloor> fileFloor;
        std::array<std::size_t, 6> counts{};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            std::string_view line = lines[i];
            if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
                line = line.substr(0, hash);
            const std::vector<std::string_view> w = words(line);
            if (w.empty())
                continue;
            if (headerLine == 0) {
                if (w.size() != 2 || w[0] != "zolvane-challenge")
                    return error(say(ZV_TRANSLATABLE("sim", "a challenge file begins with "
                                                            "\"%1\", not \"%2\""),
                                     kChallengeHeader, Excerpt(line)));
                if (w[1] != "1")
                    return error(say(ZV_TRANSLATABLE("sim", "challenge format version \"%1\" is "
                                                            "not known (this program reads "
                                                            "version 1)"),
                                     Excerpt(w[1])));
                headerLine = m_line;
                continue;
            }
            const std::string_view item = w[0];
            if (isFloorItem(item)) {
                areaGiven = areaGiven || item == "area";
                startGiven = startGiven || item == "start";
                floorItems[i] = true;
                continue;
            }
            if (item == "name") {
                if (named)
                    return error(givenTwice(item));
                named = true;
                m_challenge.name = restAfterFirstWord(line);
                if (m_challenge.name.empty())
                    return error(say(ZV_TRANSLATABLE("sim", "expected %1"), "name TEXT"));
            } else if (item == "text") {
                const std::string_view rest = restAfterFirstWord(line);
                std::string& task = m_challenge.text;
                if (rest.empty()) {
                    newParagraph = !task.empty();
                } else {
                    if (newParagraph)
                        task += '\n';
                    else if (!task.empty())
                        task += ' ';
                    task += rest;
                    newParagraph = false;
                }
            } else if (item == "floor") {
                if (floorGiven)
                    return error(givenTwice(item));
                floorGiven = true;
                m_challenge.floorFile = restAfterFirstWord(line);
                if (m_challenge.floorFile.empty())
                    return error(say(ZV_TRANSLATABLE("sim", "expected %1"), "floor FILE"));
                files::TResult<TFloor> loaded =
                    m_floorFiles ? m_floorFiles(m_challenge.floorFile)
                                 : files::TResult<TFloor>(files::Error(say(
                                       ZV_TRANSLATABLE("sim", "no floor file can be read here"))));
                if (!loaded)
                    return error(say(ZV_TRANSLATABLE("sim", "the floor file cannot be read: %1"),
                                     loaded.errorMessage()));
                fileFloor = std::move(*loaded);
            } else if (item == "time") {
                if (timed)
                    return error(givenTwice(item));
                timed = true;
                std::int64_t ms = 0;
                if (w.size() != 2 || !readInt(w[1], 1, kLongestChallengeMs, ms))
                    return error(say(ZV_TRANSLATABLE("sim", "expected %1 with MS a whole number "
                                                            "of milliseconds from 1 to %2"),
                                     "time MS", kLongestChallengeMs));
                m_challenge.timeMs = ms;
            } else if (item == "no-touch" || item == "must-end") {
                const TRuleKind kind = item == "no-touch" ? TRuleKind::NoTouch : TRuleKind::MustEnd;
                if (counts[static_cast<std::size_t>(kind)] > 0)
                    return error(givenTwice(item));
                if (w.size() != 1)
                    return error(
                        say(ZV_TRANSLATABLE("sim", "%1 takes nothing after it, not \"%2\""), item,
                            Excerpt(restAfterFirstWord(line))));
                m_challenge.rules.push_back(
                    {kind, {}, ++counts[static_cast<std::size_t>(kind)], m_line});
            } else if (item == "set") {
                if (!readSetting(w, restAfterFirstWord(line)))
                    return failure();
            } else if (const TKeyword* rule = areaRule(item)) {
                TArea area;
                if (!readArea(w, area))
                    return failure();
                m_challenge.rules.push_back(
                    {rule->kind, area, ++counts[static_cast<std::size_t>(rule->kind)], m_line});
            } else {
                return error(say(ZV_TRANSLATABLE("sim", "unknown statement \"%1\" (expected name, "
                                                        "text, floor, start, time, goal, reach, "
                                                        "visit, avoid, no-touch, must-end, set "
                                                        "or a floor item: area, line, wall, box)"),
                                 Excerpt(item)));
            }
        }
        if (headerLine == 0)
            return files::Error(say(ZV_TRANSLATABLE("sim", "an empty text is not a challenge: a "
                                                           "challenge file begins with \"%1\""),
                                    kChallengeHeader));

        // The floor text's header stands on the challenge's header line, each floor item on
        // its own line, the other lines left empty.
        std::string floorText;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + 1 == headerLine)
                floorText += kFloorHeader;
            else if (floorItems[i])
                floorText += lines[i];
            floorText += '\n';
        }
        files::TResult<TFloor> own = ReadFloor(floorText);
        if (!own)
            return files::Error(own.errorMessage()); // it names the challenge's line
        if (fileFloor) {
            TFloor floor = std::move(*fileFloor);
            if (areaGiven) {
                floor.areaLow = own->areaLow;
                floor.areaHigh = own->areaHigh;
            }
            if (startGiven) {
                floor.start = own->start;
                floor.startHeading = own->startHeading;
            }
            floor.lines.insert(floor.lines.end(), own->lines.begin(), own->lines.end());
            floor.walls.insert(floor.walls.end(), own->walls.begin(), own->walls.end());
            floor.boxes.insert(floor.boxes.end(), own->boxes.begin(), own->boxes.end());
            m_challenge.floor = std::move(floor);
        } else {
            m_challenge.floor = std::move(*own);
        }
        if (m_challenge.rules.empty())
            return files::Error(say(ZV_TRANSLATABLE("sim", "the challenge sets no rule: write at "
                                                           "least one of goal, reach, visit, "
                                                           "avoid, no-touch or must-end")));
        return m_challenge;
    }

private:
    files::TError error(files::TMessage detail) {
        m_message = OnLine(m_line, std::move(detail));
        return failure();
    }
    files::TError failure() const { return files::Error(m_message); }
    static files::TMessage givenTwice(std::string_view item) {
        return say(ZV_TRANSLATABLE("sim", "%1 is given twice"), item);
    }
    static const TKeyword* areaRule(std::string_view word) {
        for (const TKeyword& k : kAreaRules)
            if (k.word == word)
                return &k;
        return nullptr;
    }

    bool readArea(const std::vector<std::string_view>& w, TArea& area) {
        if (w.size() != 5) {
            error(
                say(ZV_TRANSLATABLE("sim", "expected %1 X1 Y1 X2 Y2: two opposite corners"), w[0]));
            return false;
        }
        std::array<std::int64_t, 4> n{};
        for (std::size_t k = 0; k < 4; ++k) {
            if (!readInt(w[k + 1], -kFloorLimit, kFloorLimit, n[k])) {
                error(say(ZV_TRANSLATABLE("sim", "\"%1\" is not a whole number from %2 to %3"),
                          Excerpt(w[k + 1]), -kFloorLimit, kFloorLimit));
                return false;
            }
        }
        if (n[0] == n[2] || n[1] == n[3]) {
            error(say(ZV_TRANSLATABLE("sim", "the rectangle has no area: its corners must differ "
                                             "in both X and Y")));
            return false;
        }
        area = {static_cast<std::int32_t>(std::min(n[0], n[2])),
                static_cast<std::int32_t>(std::min(n[1], n[3])),
                static_cast<std::int32_t>(std::max(n[0], n[2])),
                static_cast<std::int32_t>(std::max(n[1], n[3]))};
        return true;
    }

    bool readSetting(const std::vector<std::string_view>& w, std::string_view rest) {
        const std::string_view setting = w.size() == 2 ? w[1] : std::string_view();
        const std::size_t equals = setting.find('=');
        const std::optional<TInput> input = equals == std::string_view::npos
                                                ? std::nullopt
                                                : InputByName(setting.substr(0, equals));
        if (!input) {
            error(say(ZV_TRANSLATABLE("sim", "expected %1 with NAME one of PC0 to PC4, MIC, ADC0 "
                                             "to ADC7 or PINA to PIND, not \"%2\""),
                      "set NAME=VALUE", Excerpt(rest)));
            return false;
        }
        for (const auto& [earlier, value] : m_challenge.inputs) {
            if (earlier == *input) {
                error(say(ZV_TRANSLATABLE("sim", "%1 is set twice"), InputName(*input)));
                return false;
            }
        }
        const TInputRange range = InputRangeOf(*input);
        std::int64_t value = 0;
        if (!readInt(setting.substr(equals + 1), range.least, range.most, value)) {
            error(say(ZV_TRANSLATABLE("sim", "%1 takes a whole number from %2 to %3, not \"%4\""),
                      InputName(*input), range.least, range.most,
                      Excerpt(setting.substr(equals + 1))));
            return false;
        }
        m_challenge.inputs.emplace_back(*input, static_cast<std::int32_t>(value));
        return true;
    }

    // The range of an input on the built-in robot model, which grading uses.
    static TInputRange InputRangeOf(TInput input) {
        if (input >= TInput::Adc0 && input <= TInput::Adc7)
            return {0, static_cast<std::int32_t>(DefaultRobotModel().adcMax)};
        if (input >= TInput::PinA)
            return {0, 255};
        return {0, 1};
    }

    const TFloorFiles& m_floorFiles;
    TChallenge m_challenge;
    std::size_t m_line = 0;
    files::TMessage m_message;
};

} // namespace

std::string Excerpt(std::string_view text) {
    std::size_t cut = std::min(text.size(), kExcerptBytes);
    // Not in the middle of a UTF-8 character.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string out;
    for (const char c : text.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    if (cut < text.size())
        out += "...";
    return out;
}

files::TResult<TChallenge> ReadChallenge(std::string_view text, const TFloorFiles& floorFiles) {
    return TChallengeReader(floorFiles).read(text);
}

files::TResult<TChallenge> LoadChallenge(const std::string& fileName) {
    files::TResult<std::string> bytes = files::ReadWholeFile(fileName);
    if (!bytes)
        return files::Error(bytes.errorMessage());
    const fs::path folder = fs::path(fileName).parent_path();
    const TFloorFiles floorFiles = [&folder](const std::string& name) {
        const fs::path given(name);
        return LoadFloor((given.is_absolute() ? given : folder / given).string());
    };
    files::TResult<TChallenge> challenge = ReadChallenge(*bytes, floorFiles);
    if (!challenge)
        return files::Error(files::Say("sim", ZV_TRANSLATABLE("sim", "Challenge \"%1\", %2"),
                                       fileName, challenge.errorMessage()));
    if (challenge->name.empty())
        challenge->name = fs::path(fileName).stem().string();
    return challenge;
}

} // namespace sim
