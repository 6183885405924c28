#pragma once
// Colours as the windows keep them: an int 0x00BBGGRR (blue in the high byte, red in the
// low one), so 0xFFFF is yellow and 0xFF00 lime. Pens of lines, markers and bars take these
// values; the windows compare them (a yellow marker is the "line" marker).
#include <QColor>
#include <cstdint>

using PlotColor = std::uint32_t;

namespace PlotColors
{
constexpr PlotColor Black = 0x000000;
constexpr PlotColor Maroon = 0x000080;
constexpr PlotColor Green = 0x008000;
constexpr PlotColor Olive = 0x008080;
constexpr PlotColor Navy = 0x800000;
constexpr PlotColor Purple = 0x800080;
constexpr PlotColor Teal = 0x808000;
constexpr PlotColor Gray = 0x808080;
constexpr PlotColor Silver = 0xC0C0C0;
constexpr PlotColor Red = 0x0000FF;
constexpr PlotColor Lime = 0x00FF00;
constexpr PlotColor Yellow = 0x00FFFF;
constexpr PlotColor Blue = 0xFF0000;
constexpr PlotColor Fuchsia = 0xFF00FF;
constexpr PlotColor Aqua = 0xFFFF00;
constexpr PlotColor White = 0xFFFFFF;
} // namespace PlotColors

// Opaque Qt colour of a stored colour (the high byte is ignored).
QColor ToQColor(PlotColor color);
// Stored colour of a Qt colour (alpha dropped).
PlotColor FromQColor(const QColor &color);
