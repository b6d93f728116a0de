#pragma once

#include "game/play/entities/Entity.h"

#include <cstdint>

// Makes a new entity of a type; null for a type without a class or when the
// entity heap is full.
using EntityConstructor = Brimsel::Entity* (*)();

// The standard factory of the entity manager: the class registered for the
// type, built in the entity heap in use.
Brimsel::Entity* CreateEntityByType(std::int32_t type);

// Installs the class of a type (replacing the one before; null removes it).
// The slash is installed from the start; each other entity class installs
// itself when its part of the game is set up.
void SetEntityConstructor(std::int32_t type, EntityConstructor constructor);

// The type of a type name's HashNameLower: "fruit" 0, "bomb" 1, "slash" 3,
// "blast" 4, "coin" 2; -1 with found cleared for any other name.
std::int32_t EntityTypeTable(std::uint32_t nameHash, bool& found);

// Builds an entity of class T in the entity heap; null when the heap is full.
template <class T>
Brimsel::Entity* ConstructEntity()
{
    return new T;
}
