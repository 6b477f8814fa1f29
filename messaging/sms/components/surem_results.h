#pragma once

#include <QString>

// What the Surem servers' codes mean to the user. Code 1 is success.

// A single SMS send: "SMS 전송을 완료하였습니다." for 1, the framed failure
// of a known code, else "SMS 전송이 실패하였습니다.".
QString suremSmsResultMessage(int code);
// A single MMS send: "MMS 전송을 완료하였습니다." for 1, the framed failure
// of a known code, else "MMS 전송이 실패하였습니다 (" + code + ")".
QString suremMmsResultMessage(int code);
// A failed login: the failure of the code ("로그인을 실패하였습니다" for
// an unknown one).
QString suremLoginFailure(int code);
