// Any bytes read as a challenge file: never a crash; a refusal is one line that says where
// (the line, or the whole text); a challenge read holds a rule or more, each rectangle with an
// area, numbered in order among its kind, on the lines of the text, its time within bounds;
// reading the same bytes again gives the same challenge.
#include "FuzzCheck.h"
#include "sim/Challenge.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Any name ending in ".floor" is a small walled floor; others cannot be read.
files::TResult<sim::TFloor> floorFiles(const std::string& name) {
    if (!name.ends_with(".floor"))
        return files::Error("no such floor");
    sim::TFloor floor;
    floor.walls.push_back({{-100, -100}, {100, -100}});
    floor.boxes.push_back({{0, 0}, 10, 10});
    return floor;
}

std::size_t lineCount(std::string_view text) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const files::TResult<sim::TChallenge> read = sim::ReadChallenge(text, floorFiles);
    const files::TResult<sim::TChallenge> again = sim::ReadChallenge(text, floorFiles);
    require(read.ok() == again.ok() && read.error() == again.error(),
            "the same bytes give the same answer", read.error());

    if (!read) {
        const std::string& message = read.error();
        require(!message.empty(), "a refusal says why");
        require(message.find_first_of("\r\n") == std::string::npos, "a refusal is one line",
                message);
        require(message.starts_with("line ") || message.starts_with("an empty text") ||
                    message.starts_with("the challenge sets no rule"),
                "a refusal names the line, or the whole text", message);
        return 0;
    }
    const sim::TChallenge& c = *read;
    require(c == *again, "the same bytes give the same challenge");
    require(!c.rules.empty(), "a challenge holds a rule");
    require(c.timeMs >= 1 && c.timeMs <= sim::kLongestChallengeMs, "the time is within bounds");
    require(c.name.find_first_of("\r\n#") == std::string::npos, "the name is one line");
    std::array<std::size_t, 6> counts{};
    std::size_t lastLine = 0;
    const std::size_t lines = lineCount(text);
    for (const sim::TRule& rule : c.rules) {
        require(rule.number == ++counts[static_cast<std::size_t>(rule.kind)],
                "rules are numbered in order among their kind");
        require(rule.line > lastLine && rule.line <= lines, "rules stand on lines in order");
        lastLine = rule.line;
        if (rule.kind != sim::TRuleKind::NoTouch && rule.kind != sim::TRuleKind::MustEnd)
            require(rule.area.left < rule.area.right && rule.area.bottom < rule.area.top,
                    "a rectangle has an area");
    }
    require(counts[static_cast<std::size_t>(sim::TRuleKind::NoTouch)] <= 1 &&
                counts[static_cast<std::size_t>(sim::TRuleKind::MustEnd)] <= 1,
            "no-touch and must-end stand once at most");
    for (std::size_t i = 0; i < c.inputs.size(); ++i)
        for (std::size_t k = i + 1; k < c.inputs.size(); ++k)
            require(c.inputs[i].first != c.inputs[k].first, "an input is set once");
    return 0;
}
