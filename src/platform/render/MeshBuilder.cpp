/*
 * Generates vertices with normals and texture coordinates and joins them into triangles by index.
 * Profile shapes such as the capsule, the cylinder and the torus only list points and leave the
 * revolving to Lathe; the ellipsoid, the rounded box, the plane and the sphere cap place their own
 * vertices. Builders need not care about winding, because Finish turns the triangles to agree with
 * the vertex normals before it computes the bounds. The normals therefore decide which side is the
 * front, and a wrong one turns its triangles inside out.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bumpfall::MeshBuilder {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Accepts a normal of any length. A zero normal stays zero instead of becoming NaN, because its
// length is replaced by 1.
Vertex MakeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Vertex out;
    out.position[0] = x;
    out.position[1] = y;
    out.position[2] = z;
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    len = len > 0 ? len : 1;
    out.normal[0] = nx / len;
    out.normal[1] = ny / len;
    out.normal[2] = nz / len;
    out.uv[0] = u;
    out.uv[1] = v;
    return out;
}

// The corners must follow each other round the outline; the quad is split along the diagonal from
// a to c.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Rows of vertices laid out as a grid of (columns + 1) per row; joins each cell into two triangles.
void AddGrid(Mesh& mesh, std::uint32_t base, int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 3 columns a row holds 4 vertices, so the cell at row 1, column 2 starts at
            // vertex 6 and joins 6, 7, 11 and 10.
            auto i0 = base + static_cast<std::uint32_t>(r * (columns + 1) + c);
            auto i1 = i0 + static_cast<std::uint32_t>(columns + 1);
            AddQuad(mesh, i0, i0 + 1, i1 + 1, i1);
        }
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    mesh->OrientToNormals();
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Lathe(const std::vector<LathePoint>& profile, int slices) {
    slices = std::max(slices, 3);
    auto mesh = std::make_shared<Mesh>();
    // One point makes no band, so the result is an empty mesh.
    if (profile.size() < 2) {
        return mesh;
    }
    for (size_t p = 0; p < profile.size(); ++p) {
        const LathePoint& lp = profile[p];
        // One vertex more than there are slices: the last sits where the first does but has u = 1,
        // without which the final slice would run the texture backwards to 0.
        for (int s = 0; s <= slices; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(slices);
            float angle = u * 2 * kPi;
            float c = std::cos(angle);
            float sn = std::sin(angle);
            mesh->vertices.push_back(MakeVertex(lp.radius * c, lp.y, lp.radius * sn, lp.normalRadius * c,
                                                lp.normalY, lp.normalRadius * sn, u, lp.v));
        }
    }
    for (size_t p = 0; p + 1 < profile.size(); ++p) {
        const LathePoint& a = profile[p];
        const LathePoint& b = profile[p + 1];
        // Two points at the same place only split normals for a hard edge: no band between them.
        if (a.radius == b.radius && a.y == b.y) {
            // The comparison is exact, so a repeated point has to carry the very same radius and
            // height.
            continue;
        }
        // Skipped bands still have their rings of vertices, so ring p starts at p * (slices + 1)
        // whatever was skipped: with 24 slices, ring 2 starts at vertex 50.
        AddGrid(*mesh, static_cast<std::uint32_t>(p * static_cast<size_t>(slices + 1)), 1, slices);
    }
    return Finish(mesh);
}

// Rows run from the +Y pole down to the -Y pole. The radii must not be zero, since the normals
// divide by them.
std::shared_ptr<Mesh> Ellipsoid(float rx, float ry, float rz, int slices, int stacks) {
    slices = std::max(slices, 3);
    // With a single stack there would be only the two poles and no body between them.
    stacks = std::max(stacks, 2);
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i <= stacks; ++i) {
        float v = static_cast<float>(i) / static_cast<float>(stacks);
        float theta = v * kPi;
        for (int j = 0; j <= slices; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(slices);
            float phi = u * 2 * kPi;
            float dx = std::sin(theta) * std::cos(phi);
            float dy = std::cos(theta);
            float dz = std::sin(theta) * std::sin(phi);
            // Dividing the direction by the radii gives the true normal of a stretched surface.
            // For rx = 2, ry = 1 and a direction halfway between X and Y, the position is about
            // (1.41, 0.71), but the normal leans to Y, along (0.35, 0.71).
            mesh->vertices.push_back(MakeVertex(dx * rx, dy * ry, dz * rz, dx / rx, dy / ry, dz / rz, u, v));
        }
    }
    AddGrid(*mesh, 0, stacks, slices);
    return Finish(mesh);
}

std::shared_ptr<Mesh> Sphere(float radius, int slices, int stacks) {
    return Ellipsoid(radius, radius, radius, slices, stacks);
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int slices, int stacks) {
    stacks = std::max(stacks, 2);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, hence a full sphere that is taller than asked for.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<LathePoint> profile;
    for (int i = 0; i <= stacks; ++i) {  // top half-sphere, pole first
        float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(stacks);
        profile.push_back({radius * std::sin(a), half + radius * std::cos(a), std::sin(a), std::cos(a), 0});
    }
    // Starts at the equator again but lower by twice half, so the band that joins the two loops is
    // the straight wall.
    for (int i = 0; i <= stacks; ++i) {
        float a = kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(stacks);
        profile.push_back({radius * std::sin(a), -half + radius * std::cos(a), std::sin(a), std::cos(a), 0});
    }
    float total = half * 2 + radius * 2;
    // Spreads v evenly by height, from 0 at the bottom to 1 at the top. With radius 0.5 and height
    // 2, the upper equator at y = 0.5 gets 0.75.
    for (LathePoint& p : profile) {
        p.v = (p.y + total * 0.5f) / total;
    }
    return Lathe(profile, slices);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int slices) {
    float h = height * 0.5f;
    // The profile goes from the top centre over the wall to the bottom centre. Each rim is listed
    // twice, once with the cap's normal and once with the wall's, which keeps the edge sharp. On a
    // cap v is constant.
    return Lathe({{0, h, 0, 1, 1},
                  {radius, h, 0, 1, 1},
                  {radius, h, 1, 0, 1},
                  {radius, -h, 1, 0, 0},
                  {radius, -h, 0, -1, 0},
                  {0, -h, 0, -1, 0}},
                 slices);
}

std::shared_ptr<Mesh> Cone(float radius, float height, int slices) {
    // The side's normal is perpendicular to its slope: radius 3 and height 4 give a slant of 5 and
    // the normal (0.8, 0.6). Radius and height must not both be zero.
    float slant = std::sqrt(radius * radius + height * height);
    float nr = height / slant;
    float ny = radius / slant;
    return Lathe({{0, height, nr, ny, 1}, {radius, 0, nr, ny, 0}, {radius, 0, 0, -1, 0}, {0, 0, 0, -1, 0}},
                 slices);
}

std::shared_ptr<Mesh> Box(float sizeX, float sizeY, float sizeZ) {
    // Radius 0 makes every face a single quad with flat normals, 24 vertices in all.
    return RoundedBox(sizeX, sizeY, sizeZ, 0, 1);
}

std::shared_ptr<Mesh> RoundedBox(float sizeX, float sizeY, float sizeZ, float radius, int segments) {
    // Each face is a grid on the inner box's surface pushed out by the radius along the direction
    // from the nearest inner point, which rounds edges and corners in one pass.
    radius = std::clamp(radius, 0.0f, std::min({sizeX, sizeY, sizeZ}) * 0.5f);
    const float half[3] = {sizeX * 0.5f, sizeY * 0.5f, sizeZ * 0.5f};
    const float inner[3] = {half[0] - radius, half[1] - radius, half[2] - radius};
    int n = radius > 0 ? std::max(segments, 1) * 2 + 1 : 1;
    auto mesh = std::make_shared<Mesh>();
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            int ua = (axis + 1) % 3;
            int va = (axis + 2) % 3;
            // Faces share no vertices, so that each has its own uv square and, on a sharp box, its
            // own normal.
            auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (int i = 0; i <= n; ++i) {
                for (int j = 0; j <= n; ++j) {
                    float s = static_cast<float>(i) / static_cast<float>(n);
                    float t = static_cast<float>(j) / static_cast<float>(n);
                    float p[3];
                    p[axis] = static_cast<float>(side) * half[axis];
                    p[ua] = (s * 2 - 1) * half[ua];
                    p[va] = (t * 2 - 1) * half[va];
                    // Inner grid lines sit on the inner box, so that the rounding gets its own rows.
                    if (radius > 0 && n > 1) {
                        // Rows 0..seg run round the negative edge, seg+1..n round the positive one.
                        auto remap = [&](int k, int dim) {
                            int seg = (n - 1) / 2;
                            if (k <= seg) {
                                float angle = static_cast<float>(k) / static_cast<float>(seg) * kPi * 0.5f;
                                p[dim] = -inner[dim] - radius * std::cos(angle);
                            } else {
                                float angle =
                                    static_cast<float>(n - k) / static_cast<float>(seg) * kPi * 0.5f;
                                p[dim] = inner[dim] + radius * std::cos(angle);
                            }
                        };
                        remap(i, ua);
                        remap(j, va);
                    }
                    float c[3];
                    for (int k = 0; k < 3; ++k) {
                        // Clamping each coordinate gives the nearest point of the inner box.
                        c[k] = std::clamp(p[k], -inner[k], inner[k]);
                    }
                    float d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
                    float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    float nrm[3] = {0, 0, 0};
                    // Puts the vertex exactly one radius from the inner box. With half size 1 and
                    // radius 0.25, the corner (1, 1, 1) has its nearest point at 0.75 on each axis
                    // and moves in to about 0.894. In the flat middle the offset runs along the
                    // face's axis only, so the vertex stays on the face.
                    if (radius > 0 && len > 1e-6f) {
                        for (int k = 0; k < 3; ++k) {
                            nrm[k] = d[k] / len;
                            p[k] = c[k] + nrm[k] * radius;
                        }
                    } else {
                        // A sharp box has no inner offset to take a direction from, so the face's
                        // own axis serves.
                        nrm[axis] = static_cast<float>(side);
                    }
                    mesh->vertices.push_back(MakeVertex(p[0], p[1], p[2], nrm[0], nrm[1], nrm[2], s, t));
                }
            }
            AddGrid(*mesh, base, n, n);
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    minorSegments = std::max(minorSegments, 3);
    std::vector<LathePoint> profile;
    // The tube's circle, moved out by the major radius, is the profile. Its last point repeats the
    // first with v = 1, which closes the tube and gives the texture its seam.
    for (int i = 0; i <= minorSegments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(minorSegments);
        profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a), std::cos(a),
                           std::sin(a), static_cast<float>(i) / static_cast<float>(minorSegments)});
    }
    return Lathe(profile, majorSegments);
}

std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, float height, int slices) {
    float h = height * 0.5f;
    // Without thickness a single band facing +Y is enough; walls would have no area.
    if (height <= 0) {
        return Lathe({{innerRadius, 0, 0, 1, 0}, {outerRadius, 0, 0, 1, 1}}, slices);
    }
    // Goes once round the cross-section and ends where it began. The last two points form the wall
    // of the hole, whose normals point at the axis.
    return Lathe({{innerRadius, h, 0, 1, 1},
                  {outerRadius, h, 0, 1, 1},
                  {outerRadius, h, 1, 0, 1},
                  {outerRadius, -h, 1, 0, 0},
                  {outerRadius, -h, 0, -1, 0},
                  {innerRadius, -h, 0, -1, 0},
                  {innerRadius, -h, -1, 0, 0},
                  {innerRadius, h, -1, 0, 1}},
                 slices);
}

std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ) {
    auto mesh = std::make_shared<Mesh>();
    float hx = sizeX * 0.5f;
    float hz = sizeZ * 0.5f;
    mesh->vertices = {MakeVertex(-hx, 0, -hz, 0, 1, 0, 0, 0), MakeVertex(hx, 0, -hz, 0, 1, 0, 1, 0),
                      MakeVertex(hx, 0, hz, 0, 1, 0, 1, 1), MakeVertex(-hx, 0, hz, 0, 1, 0, 0, 1)};
    AddQuad(*mesh, 0, 1, 2, 3);
    return Finish(mesh);
}

std::shared_ptr<Mesh> SphereCap(float radius, float angleDegrees, int slices, int rings) {
    slices = std::max(slices, 3);
    rings = std::max(rings, 1);
    // The limits keep the cap from shrinking to a point or closing into a full sphere.
    float maxAngle = std::clamp(angleDegrees, 1.0f, 179.0f) * kPi / 180.0f;
    // The cap's widest reach sideways, used to fit uv to 0..1. At 30 degrees it is 0.5, so the rim
    // at dx = 0.5 gets u = 1. Past 90 degrees the equator is the widest part, so it stays 1 and
    // the back part folds over the same uv.
    float spread = std::sin(std::min(maxAngle, kPi * 0.5f));
    auto mesh = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        float a = maxAngle * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= slices; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            float dx = std::sin(a) * std::cos(phi);
            float dy = std::sin(a) * std::sin(phi);
            float dz = std::cos(a);
            mesh->vertices.push_back(MakeVertex(dx * radius, dy * radius, dz * radius, dx, dy, dz,
                                                0.5f + dx / (2 * spread), 0.5f - dy / (2 * spread)));
        }
    }
    AddGrid(*mesh, 0, rings, slices);
    return Finish(mesh);
}

}  // namespace bumpfall::MeshBuilder
