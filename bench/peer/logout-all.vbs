' What an administrator would write instead of the tool: log every listed
' subscriber out of the notifier, one log line before and one after each.
'   cscript //nologo logout-all.vbs LOG MARKS
' MARKS gets one line: Timer when the server is reached, when the walk is
' done, when the logouts are done, and the number of subscribers.
Option Explicit

Const ListingRestriction = &H616B000B
Const SubscriberKind = &H61810002
Const AliasTag = &H3A000008
Const DisplayNameTag = &H30010008
Const FirstNameTag = &H3A060008
Const LastNameTag = &H3A110008
Const ExtensionTag = &H70030008
Const HomeServerTag = &H63000008
Const CosDisplayNameTag = &H70240008
Const ObjectIdTag = &H0FFF2011
Const ForAppending = 8

' A property the object may not have: empty then.
Function Prop(o, tag)
    On Error Resume Next
    Prop = ""
    Prop = o.Get(tag)
End Function

Dim fso, control, manager, session, root, notifier
Set fso = CreateObject("Scripting.FileSystemObject")
Set control = CreateObject("QlServerControl.ServerControl.1")
If control.GetState() <> 32 Then WScript.Quit 2
Set manager = CreateObject("QlPelmManager.QlPelmManager.1")
manager.Initialize Nothing
Set session = manager.CreatePelmSession()
session.Configure 3
Set root = session.Root
Set notifier = control.GetComponent("Notifier")
Dim ready: ready = Timer

' The walk: listed subscribers of kind 1 or 3 with a call handler, with what
' an administrator would look at before logging them out.
' (Arrays are declared plain and sized by ReDim: Wine's VBScript engine faults
' on a ReDim of an array declared with empty brackets.)
Dim items, s, kind, handler, cos, n, subs, aliases, details
Set items = root.Subscribers.Items
items.Restrict ListingRestriction, 1, True
n = 0
ReDim subs(1023): ReDim aliases(1023)
For Each s In items
    kind = Prop(s, SubscriberKind)
    If kind = 1 Or kind = 3 Then
        Set handler = s.CallHandler
        If Not handler Is Nothing Then
            If n > UBound(subs) Then
                ReDim Preserve subs(2 * n): ReDim Preserve aliases(2 * n)
            End If
            Set subs(n) = s
            aliases(n) = Prop(s, AliasTag)
            details = Array(Prop(s, FirstNameTag), Prop(s, LastNameTag), Prop(s, DisplayNameTag), _
                            Prop(handler, ExtensionTag), Prop(s, HomeServerTag), Prop(s, ObjectIdTag))
            Set cos = s.ClassOfService
            If Not cos Is Nothing Then details = Prop(cos, CosDisplayNameTag)
            n = n + 1
        End If
    End If
Next
Dim walked: walked = Timer

Dim logFile, i
Set logFile = fso.OpenTextFile(WScript.Arguments(0), ForAppending, True)
logFile.WriteLine "Starting log out process at:" & Now
For i = 0 To n - 1
    logFile.WriteLine "     Attempting to log out user with alias=" & aliases(i)
    On Error Resume Next
    notifier.Logout subs(i)
    If Err.Number = 0 Then
        logFile.WriteLine "          Logged user out of the notifier table."
    Else
        logFile.WriteLine "(error) Error number=" & Err.Number & " Description=" & Err.Description
        Err.Clear
    End If
    On Error GoTo 0
Next
logFile.WriteLine vbCrLf & "User logout process complete at:" & Now & vbCrLf
logFile.Close
Dim loggedOut: loggedOut = Timer

Dim marks
Set marks = fso.CreateTextFile(WScript.Arguments(1), True)
marks.WriteLine ready & " " & walked & " " & loggedOut & " " & n
marks.Close
