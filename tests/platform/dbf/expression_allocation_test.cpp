// A filter or an index key is evaluated on every row of a table, so the
// usual shapes of expressions must evaluate without allocating. This binary
// counts the calls of malloc, calloc and realloc (glibc's own entry points
// do the work) while a test asks for it. Not under the sanitizers, which
// keep malloc to themselves.

#include "platform/dbf/expression.h"
#include "platform/dbf/field_codec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLACEON_NO_MALLOC_COUNT
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLACEON_NO_MALLOC_COUNT
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#ifndef PLACEON_NO_MALLOC_COUNT
namespace {
void count() {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);

void* malloc(size_t size) {
  count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ::count();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  count();
  return __libc_realloc(pointer, size);
}
}
#endif

namespace {

using dbf::Expression;
using dbf::FieldDef;
using dbf::RowView;

const QList<FieldDef> kFields = {
    {QStringLiteral("ILM01"), 'C', 10, 0}, {QStringLiteral("ILM02"), 'C', 20, 0},
    {QStringLiteral("ILM03"), 'C', 10, 0}, {QStringLiteral("SLM55"), 'C', 200, 0},
    {QStringLiteral("ILM05"), 'N', 8, 2},
};

TEST(ExpressionAllocationTest, UsualShapesEvaluateWithoutAllocating) {
#ifdef PLACEON_NO_MALLOC_COUNT
  GTEST_SKIP() << "malloc is the sanitizer's";
#endif
  g_counting = true;
  (void)QByteArray(100, 'x');
  g_counting = false;
  ASSERT_GT(g_allocations, 0) << "malloc is not counted";

  QByteArray row(1, ' ');
  for (const FieldDef& field : kFields) row += dbf::codec::encodeText(field, u"1");
  const RowView view{row, 1};
  const QStringList filters = {
      "ILM02",
      "\"홍길동\" $ SLM55 .and. !deleted()",
      "ILM03 = \"2024.01.01\"",
      " ( ILM03 >= \"2024.01.01\" ) .and. ( ILM03 <= \"2024.12.31\") .and. ( \"abc\" $ SLM55 )",
      "ILM01 + ILM02 + ILM03",
      "UPPER(TRIM(ILM02)) = \"A\" .or. ILM05 > 10",
  };
  for (const QString& text : filters) {
    SCOPED_TRACE(qPrintable(text));
    const Expression expression = Expression::compile(text, kFields);
    QByteArray key;
    expression.key(view, key);  // sizes key once
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i) {
      expression.key(view, key);
      if (expression.type() == dbf::Value::Type::Logical) (void)expression.isTrue(view);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
  }
}

}  // namespace
