#pragma once

class ArchiveWriter;

// The dojo's pictures: the hub's and the shop's screen art, the item icons,
// the blade trails and the backgrounds of "xml/itemList.xml", and the
// power-up picker's panel and labels.
void AddDojoTextures(ArchiveWriter& archive);
