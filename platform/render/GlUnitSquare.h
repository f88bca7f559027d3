#pragma once
// A unit square's corners (0..1) as a four-vertex triangle strip in attribute 0: what the
// background and the interface's quads are drawn from.

#include <epoxy/gl.h>

namespace platform
{

struct GlUnitSquare
{
    GLuint vao = 0, corners = 0;

    void Make()
    {
        const float xy[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &corners);
        glBindBuffer(GL_ARRAY_BUFFER, corners);
        glBufferData(GL_ARRAY_BUFFER, sizeof xy, xy, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }
    void Release()
    {
        glDeleteBuffers(1, &corners);
        glDeleteVertexArrays(1, &vao);
    }
};

} // namespace platform
