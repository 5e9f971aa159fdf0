// A scene object's placement: local position, rotation and scale under an optional parent.
// World values are computed from the chain of parents on demand (hierarchies here are shallow).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return *_owner; }

  // Local placement.
  const Vector3& LocalPosition() const { return _localPosition; }
  const Quaternion& LocalRotation() const { return _localRotation; }
  const Vector3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vector3& p) { _localPosition = p; MarkMoved(); }
  void SetLocalRotation(const Quaternion& r) { _localRotation = glm::normalize(r); MarkMoved(); }
  void SetLocalScale(const Vector3& s) { _localScale = s; MarkMoved(); }
  Vector3 LocalEulerAngles() const { return EulerAngles(_localRotation); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  // World placement.
  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }

  Vector3 Forward() const { return Engine::Forward(Rotation()); }
  Vector3 Up() const { return Engine::Up(Rotation()); }
  Vector3 Right() const { return Engine::Right(Rotation()); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees);  // about local axes
  void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3(0, 1, 0));

  // Hierarchy.
  Transform* Parent() const { return _parent; }
  // Re-parent; with keepWorld the world placement stays, otherwise the local one does.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* Child(int index) const { return _children.at(static_cast<size_t>(index)); }
  int SiblingIndex() const;
  void SetAsFirstSibling();
  void SetAsLastSibling();
  // Direct child by object name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;

  // Counts every change of this placement or any parent's; physics uses it to know when a
  // kinematic body must follow its transform.
  unsigned long long Version() const;
  // From now on, until the world renews its watches (World::RenewWatches), every change of this
  // placement while its object is active in the hierarchy also counts in the world's
  // WatchedMoves, so a cache of what a part of the scene looks like (the UI's hits) can tell it
  // moved. A cache renews the watches when what it depends on may have changed, and watches only
  // what it depends on: moves of the rest cost it nothing.
  void Watch();
  bool IsWatched() const;
  // Counts in WatchedMoves as a move of this placement would: for a change that moves nothing
  // but alters what the placement covers (a rect's size).
  void NoteChangedInPlace() const {
    if (_watchRound) NoteWatchedMove();
  }

 private:
  friend class SceneObject;
  friend class World;
  void MarkMoved() {
    ++_version;
    if (_watchRound) NoteWatchedMove();
  }
  void NoteWatchedMove() const;
  void NoteStructureChanged() const;
  void DetachFromParent();

  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  unsigned long long _version = 0;
  unsigned long long _watchRound = 0;  // the world's watch round it was last watched in; 0: never
};

}  // namespace Engine
