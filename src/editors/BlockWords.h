// What each block is called and what it does, in the interface's language: the words of the
// palette's tips and of the block editors' heads.
#pragma once

#include "records/BlockCatalog.h"

#include <QString>

namespace editors {

// The block's name in the interface's language ("Direct" in English, its translation
// elsewhere); the caption on the canvas, the help and the listing keep the English short name.
QString blockName(BlockType type);
// One plain sentence on what the block does: "Drives the robot straight forward or backward."
QString blockDescription(BlockType type);
// The short name as the canvas, the help and the listing use it ("Direct").
QString blockShortName(BlockType type);
// The name with the short name beside it where the two differ: "直行 (Direct)", else "Direct".
QString blockNameWithShortName(BlockType type);

} // namespace editors
