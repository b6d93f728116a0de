#pragma once

class ArchiveWriter;

// Draws the icons of the achievement list and the bonus awards
// ("textures/ach_*.tex", "textures/bonus_*.tex"): a coloured badge with a
// symbol of its kind, so that the kinds tell apart at a glance.
void AddProgressTextures(ArchiveWriter& archive);
