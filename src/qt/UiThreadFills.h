#pragma once

class QToolBar;
class QWidget;

// Qt's raster engine hands a fill of 96 spans or more to its thread pool and waits for it, and
// a tool bar's edge lines across a window are drawn pixel by pixel, one span each. The program's
// three bars made threads and woke them 84 times before the first paint (some 2.5 ms where the
// threads go to other processors). A tool bar given to this draws its background in tiles too
// small for that, on the calling thread, to the same pixels. (A scroll bar cannot be tiled so:
// its style keeps animation state from one drawing to the next.)
void DrawToolBarOnUiThread(QToolBar* bar);

// Until the window's first paint has finished, Qt's thread pool keeps to one thread: the fills
// still handed to it (a scroll bar's) then start one thread, not one for each processor, and
// the window comes some 3 % sooner where there are many. After it the pool is as it was.
void OneFillThreadUntilPainted(QWidget* window);
