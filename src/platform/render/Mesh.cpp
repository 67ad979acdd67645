/*
 * Edits the CPU arrays of a mesh and mirrors them into a vertex array and two buffers on the GPU.
 * The editing methods only raise the dirty flag; Bind creates the GL objects when there are none
 * and sends both arrays whole when the flag is up. The handles mean something only in the context
 * recorded beside them, so after a change of context Bind starts over and ReleaseGpu merely
 * forgets them.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlApi.h"

namespace bumpfall {

Mesh::~Mesh() {
    ReleaseGpu();
}

// The sphere is centred on the bounding box and reaches to the farthest vertex, so it encloses the
// mesh without being the tightest fit. Vertices at x = 0 and x = 2 give centre 1 and radius 1.
void Mesh::MarkChanged() {
    dirty = true;
    if (vertices.empty()) {
        boundsRadius = 0;
        return;
    }
    float lo[3] = {vertices[0].position[0], vertices[0].position[1], vertices[0].position[2]};
    float hi[3] = {lo[0], lo[1], lo[2]};
    for (const Vertex& v : vertices) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v.position[k]);
            hi[k] = std::max(hi[k], v.position[k]);
        }
    }
    float radius2 = 0;
    for (int k = 0; k < 3; ++k) {
        boundsCenter[k] = (lo[k] + hi[k]) * 0.5f;
    }
    // Needs a second pass, because the centre is known only once the box is complete.
    for (const Vertex& v : vertices) {
        float d2 = 0;
        for (int k = 0; k < 3; ++k) {
            float d = v.position[k] - boundsCenter[k];
            d2 += d * d;
        }
        radius2 = std::max(radius2, d2);
    }
    boundsRadius = std::sqrt(radius2);
}

// World space is left-handed (Unity's convention): a triangle seen from its front runs clockwise
// when its corners are read in a right-handed cross product, so the product points into the surface.
void Mesh::OrientToNormals() {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        float e1[3];
        float e2[3];
        float n[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = b.position[k] - a.position[k];
            e2[k] = c.position[k] - a.position[k];
            n[k] = a.normal[k] + b.normal[k] + c.normal[k];
        }
        float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
        // A positive product means that the corners run the wrong way, and swapping two of them
        // reverses it. Corners (0,0,0), (1,0,0), (0,0,1) with normals +Y give a cross product of
        // (0,-1,0) and a product below zero, so they stay. Triangles without area give 0 and are
        // left alone.
        if (cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] > 0) {
            std::swap(indices[t + 1], indices[t + 2]);
        }
    }
    dirty = true;
}

void Mesh::Append(const Mesh& other, const Matrix4x4& placement) {
    // Taken before any vertex is added: with 4 vertices already here, the other mesh's index 0
    // becomes 4.
    auto base = static_cast<std::uint32_t>(vertices.size());
    // Under uneven scaling the placement itself would tilt normals off their surface; the inverse
    // transpose keeps them perpendicular.
    Matrix4x4 normalMatrix = placement.inverse().transpose();
    for (Vertex v : other.vertices) {
        Vector3 p = placement.MultiplyPoint3x4(Vector3(v.position[0], v.position[1], v.position[2]));
        Vector3 n = normalMatrix.MultiplyVector(Vector3(v.normal[0], v.normal[1], v.normal[2])).normalized();
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        vertices.push_back(v);
    }
    for (std::uint32_t i : other.indices) {
        indices.push_back(base + i);
    }
    // A mirroring placement turns the triangles inside out.
    float det = Vector3::Dot(
        placement.MultiplyVector(Vector3::right),
        Vector3::Cross(placement.MultiplyVector(Vector3::up), placement.MultiplyVector(Vector3::forward)));
    // The determinant is negative for a mirror, such as -1 for a scale of (-1, 1, 1). Only the
    // triangles just added are flipped; the earlier ones were not placed by this matrix.
    if (det < 0) {
        for (size_t t = indices.size() - other.indices.size(); t + 2 < indices.size(); t += 3) {
            std::swap(indices[t + 1], indices[t + 2]);
        }
    }
    MarkChanged();
}

void Mesh::SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (Vertex& v : vertices) {
        v.color[0] = r;
        v.color[1] = g;
        v.color[2] = b;
        v.color[3] = a;
    }
    // Colours don't move vertices, so the bounds stay valid and only the upload is due.
    dirty = true;
}

void Mesh::Bind() {
    const gl::Api& g = gl::Get();
    if (uploadedContext != gl::ContextId()) {
        vao = vbo = ibo = 0;  // the context that owned them is gone
        uploadedContext = gl::ContextId();
        dirty = true;
    }
    if (vao == 0) {
        g.GenVertexArrays(1, &vao);
        g.GenBuffers(1, &vbo);
        g.GenBuffers(1, &ibo);
        // The vertex array records the attribute layout and the index buffer, so later calls need
        // to bind nothing else to draw.
        g.BindVertexArray(vao);
        g.BindBuffer(GL_ARRAY_BUFFER, vbo);
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        g.EnableVertexAttribArray(0);
        g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        g.EnableVertexAttribArray(1);
        g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        g.EnableVertexAttribArray(2);
        g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        g.EnableVertexAttribArray(3);
        // Normalized: the shader reads byte 255 as 1.0.
        g.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
    } else {
        g.BindVertexArray(vao);
    }
    if (dirty) {
        // The array buffer binding is not part of the vertex array and must be set again; the
        // index buffer came back with it.
        g.BindBuffer(GL_ARRAY_BUFFER, vbo);
        g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        g.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        dirty = false;
    }
}

void Mesh::ReleaseGpu() {
    // Testing the handle first keeps a mesh that was never bound from asking for a context.
    // Handles of another context are not deleted, since the same numbers may name other objects in
    // the current one.
    if (vao != 0 && uploadedContext == gl::ContextId()) {
        const gl::Api& g = gl::Get();
        g.DeleteBuffers(1, &vbo);
        g.DeleteBuffers(1, &ibo);
        g.DeleteVertexArrays(1, &vao);
    }
    vao = vbo = ibo = 0;
}

}  // namespace bumpfall
