/*
 * Colours and texture slots live in two maps keyed by name, and a setter adds the entry it needs.
 * Reads never add one: a missing colour is logged and reads as zero, while a missing slot quietly
 * gives offset 0 and scale 1. The maps compare transparently, so a lookup builds no string.
 */
#include "platform/render/Material.h"

#include "platform/log/Log.h"

namespace eng {

MaterialPtr Material::create(std::string name, std::string shader) {
    return std::make_shared<Material>(std::move(name), std::move(shader));
}

MaterialPtr Material::instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    // The suffix piles up: a copy of "Rock (Instance)" is named "Rock (Instance) (Instance)".
    copy->name_ = name_ + " (Instance)";
    return copy;
}

bool Material::hasProperty(std::string_view name) const {
    return colors_.find(name) != colors_.end() || textures_.find(name) != textures_.end();
}

void Material::warnMissing(const char* kind, std::string_view name) const {
    logWarningF("Material '{}': no {} property '{}'", name_, kind, name);
}

glm::vec4 Material::getColor(std::string_view name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        warnMissing("colour", name);
        return glm::vec4(0.f);
    }
    return it->second;
}

void Material::setColor(std::string_view name, glm::vec4 c) {
    colors_.insert_or_assign(std::string(name), c);
}

glm::vec2 Material::textureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? glm::vec2(0.f) : it->second.offset;
}

void Material::setTextureOffset(std::string_view name, glm::vec2 offset) {
    // Scrollers set offsets every frame: an existing slot is found without making a key.
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        // The new slot has an empty texture name, yet hasProperty now answers true for it.
        it = textures_.emplace(std::string(name), TextureSlot{}).first;
    }
    it->second.offset = offset;
}

glm::vec2 Material::textureScale(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? glm::vec2(1.f) : it->second.scale;
}

} // namespace eng
