// Any bytes as the clipboard's block data, as a paste reads them: either refused whole with a
// message, or blocks that, written as the clipboard's text again, read back as the same blocks
// and the same text.
#include "FuzzCheck.h"
#include "canvas/FlowChart.h"
#include "chart/Chart.h"
#include "chart/ChartFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    static TFlowChart canvas;
    static TChart chart(canvas, [](std::function<void()> task) { task(); });
    static TChartFile file(chart, "title");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const files::TResult<std::vector<TBlockCopy>> blocks = file.BlocksOfText(text);
    if (!blocks) {
        require(!blocks.error().empty(), "a refusal says why");
        return 0;
    }
    const std::string written = file.TextOfBlocks(*blocks);
    const files::TResult<std::vector<TBlockCopy>> again = file.BlocksOfText(written);
    require(again.ok(), "the blocks' text reads back", again ? std::string() : again.error());
    require(*again == *blocks, "the blocks' text reads back as the same blocks", written);
    require(file.TextOfBlocks(*again) == written, "blocks read back are written the same");
    return 0;
}
