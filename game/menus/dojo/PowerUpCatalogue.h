#pragma once

#include "game/shared/NamedTexture.h"

#include <cstdint>
#include <string>

// A power-up as the picker reads it: the power-up manager's record with its
// purchase details.
struct PowerUpOffer {
    std::uint32_t nameHash = 0;
    bool owned = false;
    bool purchasable = false;  // it has a purchase record
    std::int32_t games = 1;  // games a bought power lasts
    std::int32_t cost = 0;  // coins
    std::int32_t gamesLeft = 0;
    std::string title;
    std::string description;
    NamedTexture buyTexture;
    NamedTexture selectedTexture;
    NamedTexture usedTexture;
};

// The power-up manager as the picker sees it; the game play plugs its own
// in. Without one the picker lists nothing.
class PowerUpCatalogue {
public:
    virtual ~PowerUpCatalogue() = default;

    static PowerUpCatalogue* GetInstance();
    static void SetInstance(PowerUpCatalogue* catalogue);

    virtual int GetDefinitionCount() const = 0;
    // In the manager's file order.
    virtual PowerUpOffer* GetDefinition(int index) = 0;
    // The record of an owned power-up of that name, or null.
    virtual PowerUpOffer* FindOwned(std::uint32_t nameHash) = 0;
    // Starts the power-up; one with a purchase record takes its cost from
    // the coins and is owned from then on.
    virtual void Activate(std::uint32_t nameHash) = 0;
};
