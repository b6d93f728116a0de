// The input mapping text: parsed, then every binding tried against an
// event made to match it and an empty one.
#include "engine/input/MappingParser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<ParsedBinding> bindings = ParseMappingText(reinterpret_cast<const char*>(data), size);
    for (const ParsedBinding& binding : bindings) {
        Fuzz::Use(binding.action + binding.mask + binding.buttonCode + binding.pointerCode);
        InputEvent event;
        Fuzz::Use(EventMatchesBinding(binding.mask, binding.pointerCode, binding.buttonCode, event));
        event.type = binding.mask;
        event.pointerCode = binding.pointerCode;
        event.keyCode = binding.buttonCode;
        Fuzz::Use(EventMatchesBinding(binding.mask, binding.pointerCode, binding.buttonCode, event));
    }
    return 0;
}
