/*
 * Parses the particle XML into plain templates and emitters. Templates are read first, because
 * each emitter's sets look up their template by name hash and keep its index. The small readers
 * share one habit: a missing element or attribute mostly leaves the default in place, and integers
 * meant for narrow fields are clamped rather than wrapped. Data problems are logged and reading
 * goes on with what is usable, so one bad entry does not cost the rest of the file.
 */
#include "game/play/particles/ParticleDefinitions.h"

#include "engine/core/NameHash.h"
#include "engine/core/ScalarMath.h"
#include "engine/files/XmlFile.h"
#include "game/shared/DataProblemLog.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Holds a value to the limits of the narrower type, where a plain cast would wrap: for an unsigned
// byte, 300 becomes 255 and not 44, and -5 becomes 0.
template <typename T>
T ClampTo(std::int32_t value)
{
    return static_cast<T>(
        std::clamp<std::int32_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Up to count blank-separated numbers; scanning stops at the first part that
// is not a number, and the values not reached keep what they held.
template <std::size_t Count>
void ScanReals(const char* text, std::array<float, Count>& values)
{
    if (text == nullptr)
        return;
    for (float& value : values) {
        char* end = nullptr;
        const double read = std::strtod(text, &end);
        // A number that cannot be stored as a float ends the scan just as unreadable text does, so
        // no later value is read either.
        if (end == text || !IsStorableAsFloat(read))
            return;
        value = static_cast<float>(read);
        // Scanning goes on from where the last number ended; strtod itself skips the blanks before
        // the next one.
        text = end;
    }
}

template <std::size_t Count>
void ScanIntegers(const char* text, std::array<std::int32_t, Count>& values)
{
    if (text == nullptr)
        return;
    for (std::int32_t& value : values) {
        char* end = nullptr;
        // Only whole numbers are read in full. In "1.5 2" the first value becomes 1, and the scan
        // then stops at ".5", so the 2 is never reached.
        const long read = std::strtol(text, &end, 10);
        if (end == text)
            return;
        // A long can be wider than 32 bits on some platforms, so the value is saturated before it
        // is stored.
        value = SaturateToInt32(read);
        text = end;
    }
}

void ScanRealVector(const char* text, Vector3& v)
{
    // Starting from the current vector keeps the components that the text does not give: "0.9"
    // over (1, 1, 1) changes x alone.
    std::array<float, 3> values = {v.x, v.y, v.z};
    ScanReals(text, values);
    v = {values[0], values[1], values[2]};
}

void ScanIntegerVector(const char* text, Vector3& v)
{
    // Unlike the real-number reader, this one starts from zero, so the old vector is always
    // replaced. "5 -3" gives (5, -3, 0), and null text gives a zero vector.
    std::array<std::int32_t, 3> values = {0, 0, 0};
    ScanIntegers(text, values);
    v = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])};
}

const char* ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    // Null stands both for a missing child and for one that does not begin with text; the scanners
    // and the word matcher accept it.
    return child != nullptr ? child->GetText() : nullptr;
}

void ReadRealText(const TiXmlElement& parent, const char* name, float& value)
{
    // The one-element array lets the shared scanner do the work; missing or unreadable text gives
    // the old value back.
    std::array<float, 1> read = {value};
    ScanReals(ChildText(parent, name), read);
    value = read[0];
}

// The index of the word whose hash matches text's, or fallback.
template <std::size_t Count>
std::uint16_t MatchWord(const char* text, const std::array<std::uint32_t, Count>& hashes,
                        const std::array<std::uint16_t, Count>& values, std::uint16_t fallback)
{
    if (text == nullptr)
        return fallback;
    // The text must go through the same hash function as the table, or no word would ever match.
    const std::uint32_t hash = HashNameLower(text);
    for (std::size_t i = 0; i < Count; ++i) {
        if (hashes[i] == hash)
            return values[i];
    }
    return fallback;
}

std::uint8_t ParseType(const char* text)
{
    // The order of these words must follow the ParticleType values, since the numbers below are
    // matched to them by position. The table is static, so the words are hashed once.
    static const std::array<std::uint32_t, 4> hashes = {HashNameLower("Point"), HashNameLower("Vortex"),
                                                        HashNameLower("Direction"), HashNameLower("Angular")};
    return static_cast<std::uint8_t>(MatchWord<4>(text, hashes, {0, 1, 2, 3}, kParticlePoint));
}

std::uint8_t ParseSystem(const char* text)
{
    static const std::array<std::uint32_t, 2> hashes = {HashNameLower("Global"), HashNameLower("Local")};
    return static_cast<std::uint8_t>(MatchWord<2>(text, hashes, {kParticleGlobal, kParticleLocal}, kParticleGlobal));
}

std::uint16_t ParseBlend(const char* text)
{
    static const std::array<std::uint32_t, 3> hashes = {HashNameLower("One"), HashNameLower("SourceAlpha"),
                                                        HashNameLower("InverseSourceAlpha")};
    // An unknown word ends up the same as a missing element, as not given, and nothing is logged
    // for it.
    return MatchWord<3>(text, hashes, {kBlendOne, kBlendSourceAlpha, kBlendInverseSourceAlpha}, kBlendNotGiven);
}

void ReadFriction(const TiXmlElement& element, ParticleTemplate& t)
{
    const TiXmlElement* friction = element.FirstChildElement("friction");
    if (friction == nullptr)
        return;
    ScanRealVector(AttributeText(*friction, "start"), t.frictionStart);
    ScanRealVector(AttributeText(*friction, "end"), t.frictionEnd);
}

void ReadGravity(const TiXmlElement& element, ParticleTemplate& t)
{
    ScanIntegerVector(ChildText(element, "gravity"), t.gravity);
    // The test is for the element and not its text, so an empty "gravity_max" sets the maximum to
    // zero instead of copying the minimum. With equal limits the range holds a single value.
    if (element.FirstChildElement("gravity_max") != nullptr)
        ScanIntegerVector(ChildText(element, "gravity_max"), t.gravityMax);
    else
        t.gravityMax = t.gravity;
}

// A middle size that is not given lies halfway between start and end.
void ReadSizes(const TiXmlElement& element, ParticleTemplate& t)
{
    const TiXmlElement* size = element.FirstChildElement("size");
    if (size == nullptr)
        return;
    // Once a "size" element exists, its missing start and end attributes count as 0.
    std::int32_t startMin = 0, startMax = 0, endMin = 0, endMax = 0;
    ReadIntAttribute(*size, "startMin", startMin);
    ReadIntAttribute(*size, "startMax", startMax);
    ReadIntAttribute(*size, "endMin", endMin);
    ReadIntAttribute(*size, "endMax", endMax);
    t.sizeStartMin = ClampTo<std::uint8_t>(startMin);
    t.sizeStartMax = ClampTo<std::uint8_t>(startMax);
    t.sizeEndMin = ClampTo<std::uint8_t>(endMin);
    t.sizeEndMax = ClampTo<std::uint8_t>(endMax);
    // The middle is worked out from the clamped bytes with integer division. A startMin of 300 and
    // an endMin of 0 give 255 / 2 = 127, not 150. It has to be set before the reads below, which
    // replace it only when the attribute is present.
    std::int32_t midMin = (t.sizeStartMin + t.sizeEndMin) / 2;
    std::int32_t midMax = (t.sizeStartMax + t.sizeEndMax) / 2;
    ReadIntAttribute(*size, "midMin", midMin);
    ReadIntAttribute(*size, "midMax", midMax);
    t.sizeMidMin = ClampTo<std::uint8_t>(midMin);
    t.sizeMidMax = ClampTo<std::uint8_t>(midMax);
}

// End values that are not given repeat the start values.
void ReadRange16(const TiXmlElement& element, const char* name, ParticleRange16& range)
{
    const TiXmlElement* child = element.FirstChildElement(name);
    if (child == nullptr)
        return;
    std::int32_t startMin = 0, startMax = 0;
    ReadIntAttribute(*child, "startMin", startMin);
    ReadIntAttribute(*child, "startMax", startMax);
    // The start values must already be read here. With only startMin and startMax given as 90, all
    // four values are 90 and the range stays constant over the particle's life.
    std::int32_t endMin = startMin, endMax = startMax;
    ReadIntAttribute(*child, "endMin", endMin);
    ReadIntAttribute(*child, "endMax", endMax);
    range = {ClampTo<std::int16_t>(startMin), ClampTo<std::int16_t>(startMax), ClampTo<std::int16_t>(endMin),
             ClampTo<std::int16_t>(endMax)};
}

// "both" sets min and max, then "min" and "max" override one each.
void ReadFloatPair(const TiXmlElement& element, const char* both, const char* minName, const char* maxName, float& min,
                   float& max)
{
    // The shared attribute has to come first, or it would overwrite the single ones. With "start"
    // 10 and "startMax" 20 the range is 10 to 20; with none of the three, both limits keep their
    // defaults.
    float value = 0.0f;
    if (ReadFloatAttribute(element, both, value))
        min = max = value;
    ReadFloatAttribute(element, minName, min);
    ReadFloatAttribute(element, maxName, max);
}

// Without the element the defaults stand: no amplitude and no speed, with offsets between 0 and 1
// turn.
void ReadRotateCycle(const TiXmlElement& element, ParticleTemplate& t)
{
    const TiXmlElement* cycle = element.FirstChildElement("rotateCycle");
    if (cycle == nullptr)
        return;
    ReadFloatPair(*cycle, "start", "startMin", "startMax", t.rotateStartMin, t.rotateStartMax);
    ReadFloatPair(*cycle, "end", "endMin", "endMax", t.rotateEndMin, t.rotateEndMax);
    ReadFloatPair(*cycle, "speedStart", "speedStartMin", "speedStartMax", t.rotateSpeedStartMin, t.rotateSpeedStartMax);
    ReadFloatPair(*cycle, "speedEnd", "speedEndMin", "speedEndMax", t.rotateSpeedEndMin, t.rotateSpeedEndMax);
    ReadFloatPair(*cycle, "offset", "offsetMin", "offsetMax", t.rotateOffsetMin, t.rotateOffsetMax);
}

// Four blank-separated channels; a missing attribute keeps colour.
void ReadColour(const TiXmlElement& element, const char* name, ParticleColour& colour)
{
    const char* text = AttributeText(element, name);
    if (text == nullptr)
        return;
    // An attribute that is present replaces all four channels, and those not reached become 0. "31
    // 31 31" therefore gives white with an alpha of 0.
    std::array<std::int32_t, 4> channels = {0, 0, 0, 0};
    ScanIntegers(text, channels);
    colour = {ParticleColourByte(channels[0]), ParticleColourByte(channels[1]), ParticleColourByte(channels[2]),
              ParticleColourByte(channels[3])};
}

// Middle and end ranges that are not given repeat the start colours.
void ReadColours(const TiXmlElement& element, ParticleTemplate& t)
{
    const TiXmlElement* colour = element.FirstChildElement("color");
    if (colour == nullptr)
        return;
    ReadColour(*colour, "startMax", t.colourStartMax);
    ReadColour(*colour, "startMin", t.colourStartMin);
    // These copies belong between the start reads and the later ones. Earlier they would spread
    // colours not yet read, and later they would wipe out the middle and end colours from the
    // file.
    t.colourMidMax = t.colourEndMax = t.colourStartMax;
    t.colourMidMin = t.colourEndMin = t.colourStartMin;
    ReadColour(*colour, "midMax", t.colourMidMax);
    ReadColour(*colour, "midMin", t.colourMidMin);
    ReadColour(*colour, "endMax", t.colourEndMax);
    ReadColour(*colour, "endMin", t.colourEndMin);
}

ParticleTemplate ReadTemplate(const TiXmlElement& element)
{
    ParticleTemplate t;
    const char* name = AttributeText(element, "name");
    t.nameHash = HashNameLower(name != nullptr ? name : "");
    ReadIntAttribute(element, "useDepth", t.useDepth);
    // The value is logged before it is clamped, so that the message shows what the file holds: a
    // useDepth of 3 is reported as 3 and stored as 1.
    if (t.useDepth < -1 || t.useDepth > 1) {
        LogDataProblem("particles/particles.xml", "template \"%s\": useDepth %d is no drawing pass, held to -1..1",
                       name != nullptr ? name : "", static_cast<int>(t.useDepth));
        t.useDepth = std::clamp(t.useDepth, -1, 1);
    }

    ReadRealText(element, "life", t.life);
    // The negated test also catches NaN, which a plain comparison with <= 0 would let pass. The
    // template is kept all the same, so sets that name it still find it.
    if (!(t.life > 0.0f))
        LogDataProblem("particles/particles.xml", "template \"%s\": life %g, its particles end as they are born",
                       name != nullptr ? name : "", static_cast<double>(t.life));
    ReadFriction(element, t);
    ReadGravity(element, t);
    t.type = ParseType(ChildText(element, "type"));
    t.system = ParseSystem(ChildText(element, "system"));
    ReadSizes(element, t);
    ReadRange16(element, "cycleX", t.cycleX);
    ReadRange16(element, "cycleY", t.cycleY);
    ReadRange16(element, "spin", t.spin);
    t.srcBlend = ParseBlend(ChildText(element, "SourceBlend"));
    t.dstBlend = ParseBlend(ChildText(element, "DestinationBlend"));
    if (const TiXmlElement* angle = element.FirstChildElement("angle")) {
        ReadIntAttribute(*angle, "min", t.angleMin);
        ReadIntAttribute(*angle, "max", t.angleMax);
    }
    if (const TiXmlElement* gridLock = element.FirstChildElement("gridLock")) {
        ReadFloatAttribute(*gridLock, "x", t.gridLockX);
        ReadFloatAttribute(*gridLock, "y", t.gridLockY);
    }
    ReadRotateCycle(element, t);
    ReadColours(element, t);
    if (const TiXmlElement* texture = element.FirstChildElement("texture")) {
        const char* textureName = AttributeText(*texture, "name");
        // A missing or empty name leaves the file name empty, which means no texture, instead of
        // building a path without a name.
        if (textureName != nullptr && *textureName != '\0')
            t.textureFile = std::string("particles/") + textureName + ".tex";
    }
    return t;
}

// False when the set names no template read.
bool ReadSet(const TiXmlElement& element, const std::vector<ParticleTemplate>& templates, ParticleSet& set)
{
    const char* name = AttributeText(element, "name");
    const std::uint32_t hash = HashNameLower(name != nullptr ? name : "");
    // When templates share a name, the first in file order wins. The search is linear, which
    // matters only while loading, as the set keeps the index.
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [hash](const ParticleTemplate& t) { return t.nameHash == hash; });
    if (found == templates.end())
        return false;
    // An index stays valid when the definitions are copied or moved as a whole, where a pointer
    // into the vector might not.
    set.templateIndex = static_cast<std::size_t>(found - templates.begin());
    if (const TiXmlElement* time = element.FirstChildElement("time")) {
        ReadFloatAttribute(*time, "start", set.start);
        ReadFloatAttribute(*time, "stop", set.stop);
    }
    if (const TiXmlElement* number = element.FirstChildElement("particleNumber")) {
        std::int32_t init = 0;
        ReadIntAttribute(*number, "init", init);
        // The burst count is one byte, so an init of 400 becomes 255 and a negative one 0.
        set.init = ClampTo<std::uint8_t>(init);
        ReadFloatAttribute(*number, "perSec", set.perSec);
    }
    if (const TiXmlElement* velocity = element.FirstChildElement("velocity")) {
        // Velocities are scanned as integers, so "2.9" sets x to 2 and leaves y and z at 0.
        ScanIntegerVector(AttributeText(*velocity, "min"), set.velocityMin);
        ScanIntegerVector(AttributeText(*velocity, "max"), set.velocityMax);
    }
    return true;
}

EmitterTemplate ReadEmitter(const TiXmlElement& element, const std::vector<ParticleTemplate>& templates)
{
    EmitterTemplate emitter;
    const char* name = AttributeText(element, "name");
    emitter.nameHash = HashNameLower(name != nullptr ? name : "");
    ReadRealText(element, "life", emitter.life);
    for (const TiXmlElement* child = element.FirstChildElement("particleSet"); child != nullptr;
         child = child->NextSiblingElement("particleSet")) {
        ParticleSet set;
        // A rejected set is dropped on its own. The emitter is kept even if no set remains, so
        // looking it up by name still succeeds.
        if (ReadSet(*child, templates, set)) {
            emitter.sets.push_back(set);
        } else {
            const char* setName = AttributeText(*child, "name");
            LogDataProblem("particles/particles.xml", "emitter \"%s\": particle set \"%s\" names no template, left out",
                           name != nullptr ? name : "", setName != nullptr ? setName : "");
        }
    }
    return emitter;
}

}  // namespace

std::uint8_t ParticleColourByte(std::int32_t value)
{
    // The factor stretches 0..31 over the byte range, and the cast drops the fraction: 15 gives
    // 123.39 and so 123, while 31 gives 255.006 and so 255. Clamping first keeps the product
    // within a byte.
    return static_cast<std::uint8_t>(static_cast<double>(std::clamp(value, 0, 31)) * 8.226);
}

void ParticleDefinitions::Load()
{
    TiXmlDocument document;
    if (LoadFile(document, kFile)) {
        Read(document);
    } else {
        // Read is not called on this path, so the old definitions are dropped here by assigning an
        // empty object.
        LogDataProblem("particles/particles.xml", "cannot be read (%s), no effects",
                       document.Error() ? document.ErrorDesc() : "missing");
        *this = ParticleDefinitions();
    }
}

void ParticleDefinitions::Read(const TiXmlDocument& document)
{
    // Clearing comes before the checks, so a document without a usable body also leaves no
    // definitions, and a second read does not append to the first.
    templates.clear();
    emitters.clear();
    const TiXmlElement* root = document.FirstChildElement("particle_file");
    const TiXmlElement* body = root != nullptr ? root->FirstChildElement("body") : nullptr;
    if (body == nullptr) {
        LogDataProblem("particles/particles.xml", "no \"particle_file\" root with a \"body\", no effects");
        return;
    }
    // All templates are read before any emitter, so an emitter may stand ahead of its templates in
    // the file and still find them.
    for (const TiXmlElement* element = body->FirstChildElement("particleTemplate"); element != nullptr;
         element = element->NextSiblingElement("particleTemplate"))
        templates.push_back(ReadTemplate(*element));
    for (const TiXmlElement* element = body->FirstChildElement("emitter"); element != nullptr;
         element = element->NextSiblingElement("emitter"))
        emitters.push_back(ReadEmitter(*element, templates));
}

const EmitterTemplate* ParticleDefinitions::FindEmitter(std::uint32_t nameHash) const
{
    // Duplicate names resolve to the first emitter in file order. The pointer returned below
    // refers into the vector, so a later Load or Read makes it invalid.
    const auto found = std::find_if(emitters.begin(), emitters.end(),
                                    [nameHash](const EmitterTemplate& e) { return e.nameHash == nameHash; });
    return found != emitters.end() ? &*found : nullptr;
}
