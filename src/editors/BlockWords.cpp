#include "editors/BlockWords.h"

#include <QCoreApplication>
#include <array>
#include <utility>

namespace editors {

namespace {

struct TBlockWords {
    BlockType type;
    const char* name;
    const char* description;
};

// Every block type of the catalogue once.
constexpr std::array<TBlockWords, 24> kWords{{
    {BlockType::Direct, QT_TRANSLATE_NOOP("blocks", "Direct"),
     QT_TRANSLATE_NOOP("blocks", "Drives the robot straight forward or backward, on and on or "
                                 "for a distance.")},
    {BlockType::Turn, QT_TRANSLATE_NOOP("blocks", "Turn"),
     QT_TRANSLATE_NOOP("blocks", "Turns the robot on the spot to the left or right, on and on or "
                                 "by an angle.")},
    {BlockType::MotorOn, QT_TRANSLATE_NOOP("blocks", "Motor On"),
     QT_TRANSLATE_NOOP("blocks", "Starts the two wheels, each at its own speed and direction.")},
    {BlockType::MotorStop, QT_TRANSLATE_NOOP("blocks", "Motor Stop"),
     QT_TRANSLATE_NOOP("blocks", "Stops the wheels that a Direct, Turn or Motor On started.")},
    {BlockType::Wait, QT_TRANSLATE_NOOP("blocks", "Wait"),
     QT_TRANSLATE_NOOP("blocks", "Waits a while before the next block runs; what runs keeps "
                                 "running.")},
    {BlockType::Music, QT_TRANSLATE_NOOP("blocks", "Music"),
     QT_TRANSLATE_NOOP("blocks", "Plays a tune that you put together note by note.")},
    {BlockType::LoopBegin, QT_TRANSLATE_NOOP("blocks", "Loop Begin"),
     QT_TRANSLATE_NOOP("blocks", "Starts a loop: the blocks down to its Loop End run a number of "
                                 "times.")},
    {BlockType::LoopEnd, QT_TRANSLATE_NOOP("blocks", "Loop End"),
     QT_TRANSLATE_NOOP("blocks", "Ends a loop: goes back up to its Loop Begin until the times "
                                 "are done.")},
    {BlockType::Label, QT_TRANSLATE_NOOP("blocks", "Label"),
     QT_TRANSLATE_NOOP("blocks", "Marks a place in the program that a Goto or GotoIf jumps "
                                 "to.")},
    {BlockType::Goto, QT_TRANSLATE_NOOP("blocks", "Goto"),
     QT_TRANSLATE_NOOP("blocks", "Jumps to the Label with the name you give.")},
    {BlockType::GotoIf, QT_TRANSLATE_NOOP("blocks", "GotoIf"),
     QT_TRANSLATE_NOOP("blocks", "Jumps to a Label when a condition is true, else goes on "
                                 "below.")},
    {BlockType::End, QT_TRANSLATE_NOOP("blocks", "End"),
     QT_TRANSLATE_NOOP("blocks", "Ends the program.")},
    {BlockType::Led, QT_TRANSLATE_NOOP("blocks", "LED"),
     QT_TRANSLATE_NOOP("blocks", "Switches the robot's three lights on or off.")},
    {BlockType::IoSetup, QT_TRANSLATE_NOOP("blocks", "IO Setup"),
     QT_TRANSLATE_NOOP("blocks", "Makes each pin of a port an input or an output.")},
    {BlockType::IoInput, QT_TRANSLATE_NOOP("blocks", "IO Input"),
     QT_TRANSLATE_NOOP("blocks", "Reads the eight pins of a port into a variable.")},
    {BlockType::IoOutput, QT_TRANSLATE_NOOP("blocks", "IO Output"),
     QT_TRANSLATE_NOOP("blocks", "Sets each pin of a port high or low.")},
    {BlockType::Servo, QT_TRANSLATE_NOOP("blocks", "Servo"),
     QT_TRANSLATE_NOOP("blocks", "Moves up to five servo motors to their positions at a "
                                 "speed.")},
    {BlockType::Expression, QT_TRANSLATE_NOOP("blocks", "Expression"),
     QT_TRANSLATE_NOOP("blocks", "Runs a statement you write yourself, such as A=A+1.")},
    {BlockType::DigitalSensor, QT_TRANSLATE_NOOP("blocks", "Digital Sensor"),
     QT_TRANSLATE_NOOP("blocks", "Reads a sensor that is on or off (1 or 0) into a variable.")},
    {BlockType::AnalogSensor, QT_TRANSLATE_NOOP("blocks", "Analog Sensor"),
     QT_TRANSLATE_NOOP("blocks", "Reads a sensor that measures how much (light, sound) into a "
                                 "variable.")},
    {BlockType::SubBegin, QT_TRANSLATE_NOOP("blocks", "Sub Begin"),
     QT_TRANSLATE_NOOP("blocks", "Starts a subroutine: blocks with a name that a Call Sub "
                                 "runs.")},
    {BlockType::SubEnd, QT_TRANSLATE_NOOP("blocks", "Sub End"),
     QT_TRANSLATE_NOOP("blocks", "Ends a subroutine: goes back to the block after its Call "
                                 "Sub.")},
    {BlockType::CallSub, QT_TRANSLATE_NOOP("blocks", "Call Sub"),
     QT_TRANSLATE_NOOP("blocks", "Runs the subroutine with the name you give, then comes "
                                 "back.")},
    {BlockType::VoiceX, QT_TRANSLATE_NOOP("blocks", "VoiceX"),
     QT_TRANSLATE_NOOP("blocks", "Makes the robot say one of its phrases.")},
}};

const TBlockWords* wordsOf(BlockType type) {
    for (const TBlockWords& words : kWords)
        if (words.type == type)
            return &words;
    return nullptr;
}

} // namespace

QString blockShortName(BlockType type) {
    return QString::fromLatin1(BlockInfo(type).caption.data(),
                               static_cast<qsizetype>(BlockInfo(type).caption.size()));
}

QString blockName(BlockType type) {
    const TBlockWords* words = wordsOf(type);
    return words ? QCoreApplication::translate("blocks", words->name) : blockShortName(type);
}

QString blockDescription(BlockType type) {
    const TBlockWords* words = wordsOf(type);
    return words ? QCoreApplication::translate("blocks", words->description) : QString();
}

QString blockNameWithShortName(BlockType type) {
    const QString name = blockName(type);
    const QString shortName = blockShortName(type);
    if (name == shortName)
        return name;
    //: A block's name in the interface's language, and its short name as the help and the
    //: listing use it: "直行 (Direct)".
    return QCoreApplication::translate("blocks", "%1 (%2)").arg(name, shortName);
}

} // namespace editors
