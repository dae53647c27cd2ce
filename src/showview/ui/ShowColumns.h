#pragma once

// The two column widths shared by every CDD row and deck band of the Show View's list, in
// points: the slide picture column and the text column beside it.
struct ShowColumns
{
    // The row's leading and trailing insets and the gap between its two columns.
    static constexpr double leadingInset = 21;
    static constexpr double trailingInset = 20;
    static constexpr double columnGap = 24;
    static constexpr double minimumSlide = 140;
    static constexpr double minimumDetails = 260;
    static constexpr double defaultFraction = 0.36;

    double slide = minimumSlide;
    double details = 0;

    ShowColumns() = default;
    // The slide column takes the fraction of the usable width, but never less than 140 points,
    // and leaves the text column at least 260 once there is room for both.
    ShowColumns(double width, double fraction);

    // The width left for the two columns in a row of the given width, never negative.
    static double usableWidth(double width);

    bool operator==(const ShowColumns &other) const = default;
};
