// Mat4.h — a column-major 4x4 matrix, only for what GL needs: projections and their products.
#pragma once

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }

    // Maps [left, right] x [bottom, top] x [near, far] to GL's clip cube.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane) {
        Mat4 r;
        r.m[0] = 2 / (right - left);
        r.m[5] = 2 / (top - bottom);
        r.m[10] = -2 / (farPlane - nearPlane);
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[column * 4 + k];
                r.m[column * 4 + row] = sum;
            }
        return r;
    }

    bool operator==(const Mat4&) const = default;
};

}  // namespace engine
