// The least any client that shows a picture must do before its first swap,
// measured beside the bare program: the same window and context, one shader
// program built, one window-sized picture uploaded and drawn on one quad,
// then the swap. What the client spends beyond this is its own. Prints the
// monotonic clock (nanoseconds) at the swap.
//
// With "--frames N" the quad is drawn and swapped N times, and a second line
// gives the process's peak resident memory in kB: the driver's own memory
// for that many frames, the floor beneath a client's. Like the client's
// renderer it ends each frame with a fence and waits while two are not
// finished: unbounded, the driver's queue grew by about 7.5 kB a frame
// here, a floor that rose with the frames drawn.
#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FirstFrameWindow.h"

namespace {

// The picture's corners are the quad's: its coordinates follow from the
// position, with the first row at the top.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPos, 0.0, 1.0);
    vUv = aPos * vec2(0.5, -0.5) + 0.5;
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform vec4 uTint;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * uTint;
}
)";

GLuint shader(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// The kernel's high-water mark of this process's resident memory, in kB.
long peakRssKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 1;
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0)
        frames = std::strtol(argv[2], nullptr, 10);
    if (frames < 1) return 2;
    first_frame::Window w;
    if (!first_frame::open("textured", w)) return 1;
    constexpr int kW = first_frame::kWidth, kH = first_frame::kHeight;

    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return 1;

    // A picture with something in every row, premultiplied like the client's.
    std::vector<uint8_t> pixels(static_cast<size_t>(kW) * kH * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i / 4 % kW);
        pixels[i + 1] = static_cast<uint8_t>(i / 4 / kW);
        pixels[i + 2] = 96;
        pixels[i + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "uTint"), 1, 1, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    std::vector<GLsync> inFlight;
    for (long f = 1; f < frames; ++f) {
        SDL_GL_SwapWindow(w.window);
        if (GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) inFlight.push_back(sync);
        if (inFlight.size() >= 2) {
            glClientWaitSync(inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(inFlight.front());
            inFlight.erase(inFlight.begin());
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    for (GLsync sync : inFlight) glDeleteSync(sync);
    first_frame::swapAndClose(w);
    if (frames > 1) std::printf("%ld\n", peakRssKb());
    return 0;
}
