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
    // Rows only: the lines [firstLine, endLine) of the cue's cells, for a cue too tall for a
    // page that runs on over several; endLine −1 runs to the last line. A part after the first
    // repeats the cue's number with " (cont.)".
    int firstLine = 0;
    int endLine = -1;

    static PrintItem title(int stack, bool continued, double y);
    static PrintItem columnHeader(int stack, double y);
    static PrintItem row(int stack, int cue, double y, double height);
    static PrintItem rowPart(int stack, int cue, double y, double height, int firstLine,
                             int endLine);

    bool isWholeRow() const { return firstLine == 0 && endLine < 0; }

    bool operator==(const PrintItem &other) const = default;
};
