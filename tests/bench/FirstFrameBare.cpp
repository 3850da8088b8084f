// The bare program the client's first frame is measured against: SDL, a
// window with the same GLES 3.0 context, one cleared frame swapped. Prints the
// monotonic clock (nanoseconds) at the swap.
#include <GLES3/gl3.h>

#include "FirstFrameWindow.h"

int main(int, char**) {
    first_frame::Window w;
    if (!first_frame::open("bare", w)) return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    first_frame::swapAndClose(w);
    return 0;
}
