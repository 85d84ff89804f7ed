// How a record of the signalling client's callbacks becomes a value that a queued signal
// can carry to another thread. The callback's record, and every list or text it points to,
// lives only while the callback runs; what crosses the thread owns all of its data:
// - a record of numbers and fixed text arrays is copied byte for byte (`WholeRecord`);
// - a record that points to a counted array keeps its fixed fields with the pointer cleared,
//   and the array's elements move into a QList beside them (`RecordWithEntries`);
// - a list that trails its record in the same block is copied into a QList (`copyEntries`).
#pragma once

#include <QList>
#include <QMetaType>

#include <cstring>

// Declares TYPE as a meta-type whose name is NAME rather than TYPE's spelling in C++: for a
// carried copy that bears the name of the callback record it stands for.
#define VY_DECLARE_METATYPE_AS(TYPE, NAME)                                                    \
  QT_BEGIN_NAMESPACE                                                                          \
  template <>                                                                                 \
  struct QMetaTypeId<TYPE> {                                                                  \
    enum { Defined = 1 };                                                                     \
    static int qt_metatype_id() {                                                             \
      static QBasicAtomicInt metatype_id = Q_BASIC_ATOMIC_INITIALIZER(0);                     \
      if (const int id = metatype_id.loadAcquire()) return id;                                \
      const int newId = qRegisterMetaType<TYPE>(NAME, reinterpret_cast<TYPE*>(quintptr(-1))); \
      metatype_id.storeRelease(newId);                                                        \
      return newId;                                                                           \
    }                                                                                         \
  };                                                                                          \
  QT_END_NAMESPACE

// A callback record copied whole under a type of its own; all zero when default-constructed
// (the signalling records have no defaults of their own).
template <typename Record>
struct WholeRecord : Record {
  WholeRecord() : Record{} {}
  explicit WholeRecord(const Record& from) : Record(from) {}
};

// Copies `count` entries laid out one after the other from `first` into a list of its own.
// Entries are read byte-wise, since inside a packed record they need not be aligned. A count
// of zero or less, or no entries at all, gives an empty list.
template <typename Stored, typename Entry = Stored>
QList<Stored> copyEntries(const void* first, qint64 count) {
  QList<Stored> list;
  if (first == nullptr) return list;
  const char* bytes = static_cast<const char*>(first);
  for (qint64 i = 0; i < count; ++i) {
    Entry entry;
    std::memcpy(static_cast<void*>(&entry), bytes + i * sizeof(Entry), sizeof(Entry));
    list.append(Stored(entry));
  }
  return list;
}

// A callback record that points to a counted array, carried with its own copy of the array.
template <typename Record, typename Entry>
struct RecordWithEntries {
  Record record{};       // the callback's fields; its array pointer is null
  QList<Entry> entries;  // the array's elements in their order
};

// Builds the carried copy of `from`, whose array is `count` entries at `array`, each kept as a
// `Stored`; `clearArray` nulls the array pointer in the copied record.
template <typename Stored, typename Entry, typename Record, typename ClearArray>
RecordWithEntries<Record, Stored> withOwnedEntries(const Record& from, const Entry* array, qint64 count,
                                                   ClearArray clearArray) {
  RecordWithEntries<Record, Stored> copy;
  copy.record = from;
  clearArray(copy.record);
  copy.entries = copyEntries<Stored, Entry>(array, count);
  return copy;
}
