#pragma once
// Base of the objects that a byte-string list can carry beside its lines.
// Anything derived from it can be freed through a TObject pointer, which is
// what a list that owns its objects does (see TAnsiStringList::OwnsObjects).
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;

protected:
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
};
