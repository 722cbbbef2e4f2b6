#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Material;
// Materials are shared: every renderer holding the same pointer sees every change.
using MaterialPtr = std::shared_ptr<Material>;

// Headless material: a shader name and properties by name (colours, floats, textures with offset and scale).
// A property exists once it has been set; the scene sets the defaults a shader would declare.
class Material {
public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    struct TextureSlot {
        std::string texture; // asset name, empty for none
        glm::vec2 offset{0.f};
        glm::vec2 scale{1.f};
    };

    explicit Material(std::string name = "Material", std::string shader = "Standard")
        : name_(std::move(name)), shader_(std::move(shader)) {}
    static MaterialPtr create(std::string name, std::string shader = "Standard");
    // A separate copy that starts with the same values (what a renderer's own instance is made from).
    MaterialPtr instantiate() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }

    bool hasProperty(std::string_view name) const;
    bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }

    // The main colour is "_Color".
    glm::vec4 color() const { return getColor(kMainColor); }
    void setColor(glm::vec4 c) { setColor(kMainColor, c); }
    // A colour the material lacks reads as transparent black, with a warning.
    glm::vec4 getColor(std::string_view name) const;
    void setColor(std::string_view name, glm::vec4 c);

    glm::vec2 textureOffset(std::string_view name) const;
    void setTextureOffset(std::string_view name, glm::vec2 offset);
    glm::vec2 textureScale(std::string_view name) const;
    glm::vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
    void setMainTextureOffset(glm::vec2 offset) { setTextureOffset(kMainTexture, offset); }

private:
    void warnMissing(const char* kind, std::string_view name) const;

    std::string name_;
    std::string shader_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

} // namespace eng
