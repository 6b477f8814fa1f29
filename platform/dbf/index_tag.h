#pragma once

#include "platform/dbf/expression.h"
#include "platform/dbf/index_tree.h"

#include <QList>
#include <QString>

#include <array>

namespace dbf::nsx {

// One tag of an open table: its record in the index file (by its place
// there) and its key and condition compiled against the table's fields.
//
// A tag's key is the key expression's bytes (Expression::key()), cut to the
// tag's width without splitting a two-byte character and padded (blanks
// for Character keys), every byte inverted for a descending tag, so that
// one ascending byte order serves both directions; rows of one key stay in
// record-number order either way. A row is in the tag when the condition
// holds for it; deleted rows stay in it, flagged.
class IndexTag {
 public:
  // The record of a new tag for def over fields: its key type and width.
  // Failure(InvalidArgument) for a bad name, or a key or condition that
  // does not compile or a key that is empty.
  static TagRecord define(const TagDef& def, const QList<FieldDef>& fields);

  // The tag at place in file, compiled against fields. Failure(InvalidArgument)
  // when its expressions do not compile; matches() tells whether its key
  // still has the type and width its pages were built with.
  IndexTag(const TagRecord& record, const QList<FieldDef>& fields, int place);

  const TagDef& def() const { return m_def; }
  int width() const { return m_width; }
  Geometry geometry() const;
  bool matches(const TagRecord& record) const { return record.keyType == m_keyType && record.width == m_width; }

  // The tree of every row, and the tree navigation walks (for a unique
  // tag, that of the first row of each key).
  Tree allTree(IndexFile& file) const;
  Tree walkTree(IndexFile& file) const;

  bool includes(const RowView& row) const;
  // The sort bytes of row in this tag: its key, then its record number.
  void sortBytes(const RowView& row, char* out) const { sortBytes(row, out, m_scratch); }
  // The same with scratch memory of the caller's: safe on several threads
  // at once.
  void sortBytes(const RowView& row, char* out, QByteArray& scratch) const;
  // The bytes a seek for text compares with keys: text as the key's type
  // gives it (a number for a Numeric key), cut to the width, inverted for a
  // descending tag. Failure(InvalidArgument) for a character CP949 cannot
  // hold.
  QByteArray seekBytes(QStringView text) const;

  // Brings the tag's trees in line with a row that was before (null for a
  // new row) and is now after.
  void update(IndexFile& file, const RowView* before, const RowView& after) const;

 private:
  void fit(const QByteArray& key, char* out) const;
  void insertRow(IndexFile& file, const char* sort, bool deleted) const;
  void removeRow(IndexFile& file, const char* sort) const;

  TagDef m_def;
  Value::Type m_keyType = Value::Type::Character;
  int m_width = 0;
  int m_place = 0;
  Expression m_key;
  Expression m_condition;  // empty: every row
  mutable QByteArray m_scratch;
};

}  // namespace dbf::nsx
