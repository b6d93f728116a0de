#pragma once

// The dojo's links that lead to the other menu screens: the way back to the
// title screen and the about, options and achievements screens it opens with
// itself as their parent. The game set-up makes them once; the dojo's links
// to the world of play are the play floor's to make.
void LinkDojoToScreens();
// Empties the same links (shut-down).
void UnlinkDojoFromScreens();
