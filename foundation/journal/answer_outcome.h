#pragma once

// What an answer of a money service comes to, as each service's answer
// table reads it: the service did what it was asked (charged, issued,
// registered, cancelled), it did not, or the answer does not say. Whatever
// a table does not name is Unknown: the request stays open and named until
// the service is asked again or a person settles it, never read as "no".
enum class AnswerOutcome { Done, NotDone, Unknown };
