/*
 * Holds the one shared set of links, built on first use.
 */
#include "game/menus/dojo/DojoLinks.h"

DojoLinks& GetDojoLinks()
{
    static DojoLinks links;
    return links;
}
