#include "game/ui/controls/QuadDrawing.h"

#include "engine/core/Angle16.h"
#include "engine/core/Matrix.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"

void SetQuadWorld(const Vector3& scale, float degrees, const Vector3& translation)
{
    // The quad is flat, so its depth scale shows nowhere but in its normal: a
    // depth of 0 would flatten the normal away and the quad's light would
    // leave it black.
    Matrix44 world = Matrix44::FromScale(Vector3{scale.x, scale.y, scale.z != 0.0f ? scale.z : 1.0f});
    if (degrees != 0.0f) {
        const Angle16 angle = Angle16FromDegrees(degrees);
        world.RotateZ(SinAngle16(angle), CosAngle16(angle));
    }
    world.m[3][0] += translation.x;
    world.m[3][1] += translation.y;
    world.m[3][2] += translation.z;
    MatrixManager::World().current = world;
    MatrixManager::Apply(true);
}

void DrawTexturedQuad(const Brimsel::SmartPtr<Brimsel::Texture>& texture, const Vector3& scale, float degrees,
                      const Vector3& translation, std::uint32_t argb, float uLeft, float uRight, float vTop,
                      float vBottom)
{
    if (!texture)
        return;
    texture->Bind();
    SetQuadWorld(scale, degrees, translation);
    DrawQuadUVARGB(argb, uLeft, uRight, vTop, vBottom);
    texture->Unbind();
}

float TextureWidth(const Brimsel::SmartPtr<Brimsel::Texture>& texture)
{
    return texture ? static_cast<float>(texture->imageWidth) : 0.0f;
}

float TextureHeight(const Brimsel::SmartPtr<Brimsel::Texture>& texture)
{
    return texture ? static_cast<float>(texture->imageHeight) : 0.0f;
}
