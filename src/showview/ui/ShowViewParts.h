#pragma once

class ShowView;
class ShowViewWindow;

// Puts the CDD column and the deck review into a new Show View window and wires them to its
// view, its model and its picture caches: the window owner's view parts.
void installShowViewParts(ShowView &view, ShowViewWindow &owner);
