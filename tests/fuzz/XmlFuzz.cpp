// Scrambled XML: the input is the clear text, stored scrambled as the data
// pack stores it, then loaded through the file layer as the game loads every
// XML file. A document that loads is walked, every attribute read, and
// printed again.
#include "engine/files/XmlFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <vector>

namespace {

void WalkWithoutRecursion(const TiXmlNode& root)
{
    std::vector<const TiXmlNode*> pending{&root};
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        Fuzz::Use(node->Value());
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                Fuzz::Use(a->Name());
                Fuzz::Use(a->Value());
                int number = 0;
                if (a->QueryIntValue(&number) == TIXML_SUCCESS)
                    Fuzz::Use(number);
            }
            Fuzz::Use(element->GetText());
        }
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.push_back(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile("fuzz.xml", {data, size});
    TiXmlDocument document;
    if (!LoadFile(document, "fuzz.xml"))
        return 0;
    WalkWithoutRecursion(document);
    TiXmlPrinter printer;
    document.Accept(&printer);
    Fuzz::Use(printer.Str());
    return 0;
}
