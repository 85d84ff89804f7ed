// Placement on the database thread, where every SQL statement of the local databases runs.
#pragma once

class QObject;

// Moves `object` (which must have no parent) to the database thread and starts that thread
// if it is not running yet. Called from the constructors of the objects that live there.
void placeOnDbThread(QObject* object);
