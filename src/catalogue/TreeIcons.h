#pragma once
// The 16 x 16 images of the chooser's tree: a yellow folder for a group and a sheet with
// a pen for a work.
#include <QIcon>

QIcon GroupIcon();
QIcon WorkIcon();
