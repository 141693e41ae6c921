// Any bytes as the settings file and as the robots' program memory the editor keeps in it: the
// check of the settings text decides without fault (and never passes control bytes or a text
// past its size), and the program memory reads whatever it can, writes it, and reads that back
// to the same.
#include "FuzzCheck.h"
#include "download/ProgramMemory.h"
#include "recovery/OwnFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<files::TMessage> problem = recovery::SettingsTextProblem(text);
    if (!problem) {
        require(text.size() <= recovery::kMostSettingsBytes, "a text past the size is refused");
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            require(byte >= 0x20 || c == '\t' || c == '\r' || c == '\n',
                    "a text with control bytes is refused", text);
        }
    } else {
        require(!problem->English().empty(), "a refusal says why");
    }
    download::TProgramMemory memory;
    memory.load(text);
    const std::string saved = memory.save();
    download::TProgramMemory again;
    again.load(saved);
    require(again.save() == saved, "the program memory written reads back the same", saved);
    return 0;
}
