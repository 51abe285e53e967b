/*
 * Owns one vertex array name that can be moved but not copied, so two objects never delete the
 * same name.
 */
#pragma once

#include <epoxy/gl.h>

// One GL vertex array object.
class CVertexArray {
public:
    CVertexArray();
    ~CVertexArray();
    CVertexArray(const CVertexArray&) = delete;
    CVertexArray& operator=(const CVertexArray&) = delete;
    CVertexArray(CVertexArray&& other) noexcept;
    CVertexArray& operator=(CVertexArray&& other) noexcept;

    void bind() const;
    void unbind() const;
    GLuint getId() const { return id; }

private:
    GLuint id = 0;
};
