// Any text either loads or raises ESimpleXMLError; a loaded tree writes, and where the written
// form can be read back exactly (no mixed text, no markup inside values), reading it back and
// writing it again gives the same bytes. The text helpers round-trip every byte string.
#include "records/SimpleXML.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// True when the written form of the document must read back to the same written form: every
// node of the prolog and the root must be one the library itself deems sure to read back (the
// chart file trusts that answer), and the header's own values hold no double quote.
bool rewriteMustBeStable(const TSimpleXML& document) {
    const TSimpleXMLElemsProlog& prolog = document.Prolog();
    for (int i = 0; i < prolog.Count(); ++i) {
        const TSimpleXMLElem* node = prolog.ItemAt(i);
        if (!ReadsBackAsWritten(*node))
            return false;
        if (node->Kind() == TSimpleXMLElemKind::Header) {
            const auto* header = static_cast<const TSimpleXMLElemHeader*>(node);
            if (header->Version.find('"') != std::string::npos ||
                header->Encoding.find('"') != std::string::npos)
                return false;
        }
    }
    return ReadsBackAsWritten(document.Root());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (XmlDecode(XmlEncode(text)) != text)
        std::abort();
    (void)XmlDecode(text);

    TSimpleXML first;
    try {
        first.LoadFromText(text);
    } catch (const ESimpleXMLError&) {
        // Whatever was built up to the error must still write and copy.
        (void)first.SaveToText();
        return 0;
    }
    const std::string written = first.SaveToText();

    TSimpleXML copy;
    copy.Root().CopyFrom(&first.Root());
    (void)copy.SaveToText();

    const bool mustBeStable = rewriteMustBeStable(first);
    TSimpleXML second;
    try {
        second.LoadFromText(written);
    } catch (const ESimpleXMLError&) {
        if (mustBeStable)
            std::abort();
        return 0;
    }
    if (mustBeStable && second.SaveToText() != written)
        std::abort();
    return 0;
}
