#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded (or loading) scene: an ordered list of root objects. Objects of a scene that is
/// not loaded yet are inactive in the hierarchy; they wake when it is activated.
class Scene {
public:
    Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}

    const std::string& name() const { return name_; }
    /// Index in the build list; -1 for scenes made in code and for the persistent scene.
    int build_index() const { return build_index_; }
    bool is_loaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class World;
    friend class Transform;
    std::string name_;
    int build_index_;
    bool loaded_ = false;
    bool persistent_ = false;
    bool unloading_ = false;  // its objects are being destroyed: nothing in it wakes any more
    std::vector<GameObject*> roots_;
};

}  // namespace engine
