#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures are SVG resources, rendered here at the size they are shown.
// Registers the resources; every window that shows one calls it, the first call does it.
void InitPictureResources();
// Renders a resource at size (logical pixels) for the device pixel ratio; a null pixmap when
// the resource cannot be read.
QPixmap RenderSvg(const QString& resource, QSize size, qreal devicePixelRatio = 1.0);
// An icon of the resource at size (logical pixels) at most, drawn sharp for each ratio it is
// shown at, when it is first shown there; a null icon when the resource cannot be read.
QIcon SvgIcon(const QString& resource, QSize size);
