#pragma once
// The legend box a plot draws after each paint: a silver box at the top left of the
// drawing field listing every active series with points and a legend text, each with its
// sample. Nothing is drawn when no series counts or the box would not fit.
class QPainter;
class XYPlot;

void DrawLegend(XYPlot *plot, QPainter &painter);
