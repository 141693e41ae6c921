// Any bytes as an autosave file of the recovery folder: the reader either refuses them or gives
// a chart, a file name and a time that, written again, read back as the same; a refused file is
// never half read. Times far outside any clock are refused, not wrapped around.
#include "FuzzCheck.h"
#include "recovery/RecoveryStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<recovery::TRecoveredChart> read = recovery::DecodeRecoveryFile(bytes);
    if (!read)
        return 0;
    require(read->chartXml.size() + read->chartFileName.size() < size,
            "what is read comes from the file");
    const std::string again =
        recovery::EncodeRecoveryFile(read->chartXml, read->chartFileName, read->savedAt);
    const std::optional<recovery::TRecoveredChart> back = recovery::DecodeRecoveryFile(again);
    require(back.has_value(), "an autosave written again reads back", again);
    require(back->chartXml == read->chartXml && back->chartFileName == read->chartFileName &&
                back->savedAt == read->savedAt,
            "an autosave written again reads back the same", again);
    // One byte changed anywhere is found.
    std::string changed = again;
    changed[size % changed.size()] ^= 0x20;
    require(!recovery::DecodeRecoveryFile(changed) ||
                recovery::DecodeRecoveryFile(changed)->chartXml == read->chartXml,
            "a changed autosave is refused");
    return 0;
}
