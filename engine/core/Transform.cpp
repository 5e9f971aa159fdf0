/*
 * Computes world placement by walking the parent chain on each call, and turns world values back
 * into local ones, which are the only ones stored. Changes to the local values end in MarkMoved,
 * which raises the version and reports the move if the transform is watched. Changes to parentage
 * or sibling order are reported to the World as structure changes instead. Parent and child
 * pointers are non-owning and must be kept in step on both sides.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Vector3 Transform::Position() const {
  if (!_parent) return _localPosition;
  return _parent->TransformPoint(_localPosition);
}

Quaternion Transform::Rotation() const {
  if (!_parent) return _localRotation;
  return glm::normalize(_parent->Rotation() * _localRotation);
}

Vector3 Transform::LossyScale() const {
  if (!_parent) return _localScale;
  // Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent the
  // result is only an approximation.
  return _parent->LossyScale() * _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale, then rotation, then offset: with scale 2, no rotation and position 10, a local x of 3
  // gives 16 in the parent's space.
  Vector3 p = _localRotation * (_localScale * local) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undoes the outermost parent first, the reverse of TransformPoint's order.
  Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  p = glm::inverse(_localRotation) * (p - _localPosition);
  // An axis scaled to zero has no inverse, so it answers 0 instead of dividing by zero.
  return Vector3(_localScale.x != 0 ? p.x / _localScale.x : 0, _localScale.y != 0 ? p.y / _localScale.y : 0,
                 _localScale.z != 0 ? p.z / _localScale.z : 0);
}

void Transform::SetPosition(const Vector3& p) {
  _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
  MarkMoved();
}

void Transform::SetRotation(const Quaternion& r) {
  _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * r) : glm::normalize(r);
  MarkMoved();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  SetLocalRotation(_localRotation * Euler(eulerDegrees));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
  SetRotation(LookRotation(worldTarget - Position(), up));
}

void Transform::Watch() { _watchRound = _owner->GetWorld().WatchRound(); }

bool Transform::IsWatched() const { return _watchRound == _owner->GetWorld().WatchRound(); }

void Transform::NoteWatchedMove() const {
  if (!IsWatched()) return;  // a watch from an earlier round has lapsed
  // Nothing below an inactive object is drawn or hit, and showing it again changes the scene's
  // shape: its moves meanwhile (a hidden element's looping tween) need not count.
  if (_owner->ActiveInHierarchy()) _owner->GetWorld().NoteWatchedMove();
}
void Transform::NoteStructureChanged() const { _owner->GetWorld().NoteStructureChanged(); }

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  assert(parent != this && "A transform cannot be its own parent.");
  assert((!parent || !parent->IsChildOf(*this)) && "Re-parenting under a descendant makes a cycle.");
  if (parent == _parent) return;
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  // Must be read before the parent changes, because OnHierarchyActiveMaybeChanged is told the old
  // state at the end.
  const bool wasActive = _owner->ActiveInHierarchy();
  // Summed while the old chain is still linked. If it was 9 and the new chain sums to 4, the
  // correction below adds 6 and Version reads 10.
  const unsigned long long versionBefore = Version();
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  NoteStructureChanged();
  // The version is a sum up the chain; keep it growing across a change of chain.
  if (Version() <= versionBefore) _version += versionBefore - Version() + 1;
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // The parent's scale is divided out per axis: world scale 6 under a parent of 2 stores 3.
    const Vector3 ps = parent ? parent->LossyScale() : Vector3(1, 1, 1);
    _localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
  }
  MarkMoved();
  _owner->OnHierarchyActiveMaybeChanged(wasActive);
}

int Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsFirstSibling() {
  if (!_parent) return;
  auto& s = _parent->_children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin(), this);
  NoteStructureChanged();
}

void Transform::SetAsLastSibling() {
  if (!_parent) return;
  auto& s = _parent->_children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
  NoteStructureChanged();
}

Transform* Transform::Find(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* child : _children) {
    if (child->Owner().Name() == head) {
      if (slash == std::string::npos) return child;
      // A failed descent goes on to the next sibling, so with two children named A, "A/B" is found
      // even if only the second has a B.
      if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &ancestor) return true;
  return false;
}

unsigned long long Transform::Version() const {
  unsigned long long v = _version;
  // A change in any ancestor raises the sum without touching its descendants.
  for (const Transform* t = _parent; t; t = t->_parent) v += t->_version;
  return v;
}

}  // namespace Engine
