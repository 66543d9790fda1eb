/*
 * Composes the wording of the help and technical-support windows from the names the caller passes
 * in. The help text is RTF source, built up paragraph by paragraph with two optional parts, while
 * the support text is plain. Both use the same CR LF constant, which RTF readers skip and plain
 * text shows as a line end.
 */
#include "setupctrls/SupportTexts.h"

namespace {
const QString crlf = QStringLiteral("\r\n");
}

// The colour table has no empty first entry, so \cf0 is the dark grey of the body and \cf1 to \cf3
// are the yellow, blue and red of the circles. Sizes are in half-points: \fs32 is 16 points, \fs24
// is 12. No space is put before seriesWord, so it must bring its own.
QString helpDocument(const QString& companyName, const QString& cardName, const QString& seriesWord,
                     bool multiPort, bool cardList) {
    QString rtf =
        uR"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
        uR"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;})"
        uR"(\viewkind4\uc1\pard\f0\fs32\cf0)"_qs +
        crlf + uR"({\b )"_qs + companyName + u' ' + cardName + seriesWord +
        uR"( Settings Program}\par\par\fs24)"_qs + crlf;
    rtf += uR"(This program will help you configure the option jumpers and settings associated with this )"
           uR"(product. You should have the product in-hand when first using this program.\par\par)"_qs +
           crlf;
    rtf +=
        uR"({\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par)"_qs +
        crlf;
    rtf += uR"({\cf2\fs24\b Blue circles} are informational only. They provide information on standard and )"
           uR"(optional features of the product family.\par\par)"_qs +
           crlf;
    rtf +=
        uR"({\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually )"
        uR"(controlling the hardware device. Run this settings program again once the card is installed. )"_qs;
    // Continues the paragraph begun above, which is why that piece ends in a space and not in
    // \par.
    rtf += uR"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then )"
           uR"(perform the {\cf3 calibration circles}.\par\par)"_qs +
           crlf;
    rtf +=
        uR"(Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, )"
        uR"({\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain )"
        uR"(on-screen. )"_qs;
    rtf +=
        uR"(You can have all or as many of these popups onscreen at the same time as you desire.\par\par)"_qs +
        crlf;
    if (multiPort) {
        // The first space after \emdash ends the control word; the second is the one that is
        // printed.
        rtf += uR"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the )"
               uR"(configuration options for each port are handled identically; )"_qs;
        rtf +=
            uR"(this program only shows the setup once, but you need to perform this setup for each group )"
            uR"(of options on your device.\par\par)"_qs +
            crlf;
    }
    if (cardList) {
        rtf += u"To see a list of "_qs + cardName + u" cards installed, click \"Display "_qs + cardName +
               uR"( Cards Installed" under the File menu.\par\par)"_qs + crlf;
    }
    // Closes the group opened by {\rtf1, so further paragraphs must be added before this.
    rtf += u'}';
    return rtf;
}

// callHow is set in mid-sentence: "by phone" gives "You can call us by phone for any of your
// product questions."
QString supportText(const QString& companyName, const QString& callHow) {
    return u"There are several ways to get technical support. First and fastest is to skim the relevant "
           u"sections of the manual. However, some questions require personal assistance, and "_qs +
           companyName + u" stands ready to provide that help. You can call us "_qs + callHow +
           u" for any of your product questions."_qs + crlf + crlf +
           u"In order to provide the best and fastest support possible, we ask that you be at your computer "
           u"when you call, and have the "_qs +
           companyName + u" product manual and Software Master CD at hand."_qs;
}
