#pragma once

// One thing placed on a printed page, at y points below the top of the content area.
struct PrintItem
{
    enum class Kind { title, columnHeader, row };

    Kind kind = Kind::title;
    int stack = 0; // index into the layout's stacks
    int cue = 0; // rows only: index into that stack's cues
    bool continued = false; // titles only: repeated at the top of a page the stack runs onto
    double y = 0;
    double height = 0; // rows only

    static PrintItem title(int stack, bool continued, double y);
    static PrintItem columnHeader(int stack, double y);
    static PrintItem row(int stack, int cue, double y, double height);

    bool operator==(const PrintItem &other) const = default;
};
