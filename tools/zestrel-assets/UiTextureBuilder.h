#pragma once

class ArchiveWriter;

// Draws the pictures of the controls, widgets, banners and the swipe hint
// into "fruit/textures/".
// Pictures whose layout the controls fix keep it: the banner's two bands,
// the two frames of the swipe hint with the fingertip where it is drawn.
void AddControlTextures(ArchiveWriter& archive);
