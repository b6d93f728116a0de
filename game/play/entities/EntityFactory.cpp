/*
 * Turns hashed type names into type numbers and type numbers into new entities, through a table
 * with one constructor per type. A type yields null until its constructor is installed, so
 * installation has to come before the first creation.
 */
#include "game/play/entities/EntityFactory.h"

#include "engine/core/NameHash.h"
#include "game/play/blade/SlashEntity.h"

#include <array>

namespace {

std::array<EntityConstructor, kEntityTypeCount>& Constructors()
{
    // Built on first use, so a constructor can be installed even during static initialisation.
    // Value initialisation leaves every entry but the slash null.
    static std::array<EntityConstructor, kEntityTypeCount> constructors = [] {
        std::array<EntityConstructor, kEntityTypeCount> table{};
        table[kEntitySlash] = &ConstructEntity<SlashEntity>;
        return table;
    }();
    return constructors;
}

}  // namespace

Brimsel::Entity* CreateEntityByType(std::int32_t type)
{
    if (type < 0 || type >= kEntityTypeCount)
        return nullptr;
    const EntityConstructor construct = Constructors()[static_cast<std::size_t>(type)];
    return construct != nullptr ? construct() : nullptr;
}

void SetEntityConstructor(std::int32_t type, EntityConstructor constructor)
{
    // An unknown type is ignored without any report.
    if (type >= 0 && type < kEntityTypeCount)
        Constructors()[static_cast<std::size_t>(type)] = constructor;
}

std::int32_t EntityTypeTable(std::uint32_t nameHash, bool& found)
{
    struct Name {
        std::uint32_t hash;
        std::int32_t type;
    };
    static const std::array<Name, 5> names = {{{HashNameLower("fruit"), kEntityFruit},
                                               {HashNameLower("bomb"), kEntityBomb},
                                               {HashNameLower("slash"), kEntitySlash},
                                               {HashNameLower("blast"), kEntityBlast},
                                               {HashNameLower("coin"), kEntityCoin}}};
    // Only hashes are compared, so a caller must hash the name with the same function.
    for (const Name& name : names) {
        if (name.hash == nameHash) {
            found = true;
            return name.type;
        }
    }
    found = false;
    return -1;
}
